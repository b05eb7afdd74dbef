// The game program on the shared server: a headless run from the launch scene writes its device
// record there, and nothing of the login or the write token is printed.
#include <gtest/gtest.h>

#include "hosted_fixture.h"
#include "tests/shell/run_program.h"
#include "platform/device_info.h"
#include "platform/hosted_backend.h"

namespace fs::test {
namespace {

TEST(ProgramOnServer, GivenTheServerSetting_ThenTheRunWritesOneDeviceRecordThereAndPrintsNoSecret) {
  REQUIRE_TEST_SERVER();
  PgConn admin(Server().admin);
  ASSERT_TRUE(admin.Ok());
  TempFolder dir;
  // Keys are time-ordered: this run's record sorts after this one.
  const std::string since = "deviceinfo/" + eng::HostedBackend_NewKey();
  const std::string ours =
      "SELECT count(*) FROM nodes WHERE path > $1 AND path LIKE 'deviceinfo/%/name' AND value = to_jsonb($2::text)";
  for (const char* seconds : {"12", "4"}) {
    SCOPED_TRACE(std::string(seconds) + " s");
    testing::ProgramRun o = testing::RunProgram("fourseat",
                                                "--headless --seconds " + std::string(seconds) + " --data " +
                                                    dir.path().string(),
                                                "FOURSEAT_HOSTED_DB='" + Server().game + "'");
    EXPECT_EQ(o.status, 0) << o.output;
    EXPECT_EQ(o.output.find(Server().password), std::string::npos) << "the login's password is never printed";
    auto rows = admin.Rows(ours, {since, eng::Device_Name()});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "1") << "one record, and a second run adds none";
    auto token = admin.Rows(
        "SELECT value #>> '{}' FROM nodes WHERE path > $1 AND path LIKE 'deviceinfo/%/token' LIMIT 1", {since});
    ASSERT_EQ(token.size(), 1u);
    EXPECT_EQ(token[0][0].size(), 26u);
    EXPECT_EQ(o.output.find(token[0][0]), std::string::npos) << "nor the write token";
    EXPECT_FALSE(stdfs::exists(dir.path() / "hosted.db")) << "the embedded file is not used";
  }
}

}  // namespace
}  // namespace fs::test
