// The game program on the shared server: a headless run from the launch scene writes its device
// record there, and nothing of the login or the write token is printed.
#include <gtest/gtest.h>

#include "hosted_fixture.h"
#include "tests/shell/run_program.h"
#include "engine/kv_store.h"
#include "platform/device_info.h"
#include "platform/hosted_backend.h"
#include "shell/services/advertising.h"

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
  // Data would leave the machine: until the player has answered the consent form, nothing is
  // written there (a headless run has nobody to answer it).
  testing::ProgramRun asked = testing::RunProgram("fourseat", "--headless --seconds 4 --data " + dir.path().string(),
                                                  "FOURSEAT_HOSTED_DB='" + Server().game + "'");
  EXPECT_EQ(asked.status, 0) << asked.output;
  EXPECT_EQ(admin.Rows(ours, {since, eng::Device_Name()}).at(0).at(0), "0");
  // The player answered it at an earlier start: the answer is in the advertising layer's file.
  {
    auto answers = eng::KvStore::Open(Advertising_Options(dir.path()).answerFile, nullptr);
    answers->SetInt(kConsentAnswerKey, 1);
    ASSERT_TRUE(answers->WaitUntilStored(std::chrono::seconds(5)));
  }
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
