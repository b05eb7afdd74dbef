// The failure trap and the error log through the running game: a real failure in a frame, the
// record it leaves in the embedded hosted database, and what the console and stderr say.
#include <gtest/gtest.h>

#include "engine/trap.h"
#include "platform/device_info.h"
#include "shell/error_log.h"
#include "shell/services/hosted_records.h"
#include "shell/services/text_units.h"
#include "startup_fixture.h"
#include "table/card_manager.h"

namespace fs::test {
namespace {

// Reaches the card table from a scene that has none: the game's own "missing component" failure.
class ReachesTheTable : public eng::Component {
 public:
  // Required throws while no card table exists, so the clear is never reached. The tests look for
  // the type name fs::CardManager in the resulting message.
  void Update() override { Required(CardManager::cardManager).TableCardLst.clear(); }
};

// Nothing fails in this call. The component throws from its Update, so the failure arises inside
// the next frame, where the trap around the update is at work.
void BreakTheScene(Game& g) {
  eng::World& w = g.app.world();
  w.AddComponent<ReachesTheTable>(w.Create("broken"));
}

// The one record under errorLog, by field.
std::map<std::string, std::string> TheRecord(const std::map<std::string, std::string>& rows) {
  // Keys are the last part of each path, so a path ending in "/name" gives "name". Two records
  // would overwrite each other's fields here, which is why callers first assert that there is
  // exactly one.
  std::map<std::string, std::string> fields;
  for (const auto& [path, value] : rows) fields[path.substr(path.rfind('/') + 1)] = value;
  return fields;
}

// These fields are static and outlive a Game, so values read in an earlier test of the same
// process would otherwise still be there.
void ForgetTheDevice() {
  FirebaseDeviceControl::deviceName1.clear();
  FirebaseDeviceControl::deviceModel1.clear();
  FirebaseDeviceControl::appv = 0;
}

TEST(ErrorLog, GivenAFailureOnThePlayersMachine_ThenOneRecordIsWrittenTheTextGoesToStderrAndTheGameQuits) {
  FakeNetwork net(true);
  Game g(GameOptions().Device());
  ASSERT_TRUE(g.ToCheck());
  // The record takes its name, model and version from what the device check has read, so the
  // failure must not come before this point.
  ASSERT_TRUE(g.RunUntil([&] { return g.check().versionOk; }, 1)) << "the device has been read";
  BreakTheScene(g);
  // Capture starts after the setup, so the text holds only what the failing frame writes.
  testing::internal::CaptureStderr();
  g.Frame();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(g.app.QuitRequested());
  EXPECT_TRUE(g.services->QuitByFailure());
  EXPECT_NE(err.find("std::logic_error"), std::string::npos) << err;
  EXPECT_NE(err.find("fs::CardManager"), std::string::npos) << err;
  EXPECT_EQ(err.find(ErrorLog_WriteToken()), std::string::npos) << "the token is never printed";
  // Quitting waits for the record: it is there once the services are gone.
  stdfs::path dir = g.dir;
  g.services.reset();
  auto rows = HostedRows(dir, "errorLog/");
  ASSERT_EQ(RecordCount(rows, "errorLog"), 1);
  auto r = TheRecord(rows);
  // The count is taken before the lookups below, because operator[] on a map adds an empty entry
  // for a missing key and would change it.
  EXPECT_EQ(r.size(), 6u);
  // The expectation goes through the same cut as the record, so the test also holds on a machine
  // with a very long device name.
  EXPECT_EQ(r["name"], TextUnits_Cut(eng::Device_Name(), 100));
  EXPECT_EQ(r["model"], TextUnits_Cut(eng::Device_Model(), 100));
  EXPECT_NE(r["errMsg"].find("fs::CardManager"), std::string::npos);
  EXPECT_NE(r["errMsg"].find("(in update)"), std::string::npos) << "where it arose";
  // Numbers are stored with a leading "#", as the "#0" in the next test shows, so a version
  // written as plain text would not match.
  EXPECT_EQ(r["version"], StoredNumber(DeviceCheck_VersionNumber(eng::Device_Version())));
  EXPECT_EQ(r["date"].size(), 18u);
  EXPECT_EQ(r["token"], std::string(ErrorLog_WriteToken()));
  for (const std::string& line : g.log) EXPECT_EQ(line.find(ErrorLog_WriteToken()), std::string::npos) << line;
}

TEST(ErrorLog, GivenAFailureBeforeTheDeviceWasRead_ThenTheRecordHasAnEmptyNameAndModelAndVersion0) {
  // This must come before the Game is built and launched. Only one frame then runs before the
  // scene is broken, so the device fields are still empty when the failure is recorded.
  ForgetTheDevice();
  Game g(GameOptions().Device());
  g.Launch();
  g.Frame();
  BreakTheScene(g);
  testing::internal::CaptureStderr();
  g.Frame();
  // The text is dropped on purpose, but the call is still needed: it ends the capture, and
  // GoogleTest allows only one stderr capture at a time.
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(g.app.QuitRequested());
  stdfs::path dir = g.dir;
  g.services.reset();
  auto rows = HostedRows(dir, "errorLog/");
  ASSERT_EQ(RecordCount(rows, "errorLog"), 1);
  auto r = TheRecord(rows);
  EXPECT_EQ(r["name"], "");
  EXPECT_EQ(r["model"], "");
  EXPECT_EQ(r["version"], "#0");
}

TEST(ErrorLog, GivenDevelopmentMode_ThenAFailureOnlyReachesTheConsoleAndTheGameGoesOn) {
  FakeNetwork net(true);
  // Without Device() the game runs in development mode, where the trap writes to the console and
  // neither quits nor records.
  Game g;
  g.Launch();
  g.Frame();
  BreakTheScene(g);
  g.Frame();
  EXPECT_FALSE(g.app.QuitRequested());
  bool logged = false;
  // Searching backwards from position 0 can match only at the start of the line, so this is a
  // prefix test.
  for (const std::string& line : g.log) logged |= line.rfind("TRAP: std::logic_error", 0) == 0;
  EXPECT_TRUE(logged);
  // The launch scene goes on to the table, failing every frame on the way.
  ASSERT_TRUE(g.RunUntil([&] { return g.AtTable(); }, 4));
  EXPECT_EQ(RecordCount(g.Rows("errorLog/"), "errorLog"), 0);
}

// On a player's machine only Standard leaves a record, and both it and QuitWithoutRecord quit. In
// development mode nothing quits or records, and every variant but Silent logs.
TEST(ErrorLog, GivenTheTrapsVariants_ThenEachQuitsRecordsOrLogsAsItsKindSays) {
  struct Case {
    eng::TrapVariant variant;
    bool devMode;
    bool quits, records, logs;
  } cases[] = {
      {eng::TrapVariant::Standard, false, true, true, false},
      {eng::TrapVariant::QuitWithoutRecord, false, true, false, false},
      {eng::TrapVariant::Silent, false, false, false, false},
      {eng::TrapVariant::LogOnly, false, false, false, false},
      {eng::TrapVariant::Standard, true, false, false, true},
      {eng::TrapVariant::QuitWithoutRecord, true, false, false, true},
      {eng::TrapVariant::Silent, true, false, false, false},
      {eng::TrapVariant::LogOnly, true, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.variant)) + (c.devMode ? " in development mode" : " on a player's machine"));
    GameOptions o;
    if (!c.devMode) o.Device();
    // Each case gets a new Game, so the quit request, the console lines and the record count start
    // from nothing.
    Game g(o);
    testing::internal::CaptureStderr();
    // The result is false when the body threw. The name "test" comes back in the logged text as
    // "(in test)".
    bool ran = eng::Trap_RunAs(c.variant, "test", [] { throw std::out_of_range("index 7"); });
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ran);
    EXPECT_EQ(g.app.QuitRequested(), c.quits);
    EXPECT_EQ(!err.empty(), c.quits) << "a quit says why on stderr";
    bool logged = false;
    for (const std::string& line : g.log) logged |= line.find("std::out_of_range: index 7 (in test)") != std::string::npos;
    EXPECT_EQ(logged, c.logs);
    EXPECT_EQ(RecordCount(g.Rows("errorLog/"), "errorLog"), c.records ? 1 : 0);
  }
}

TEST(ErrorLog, GivenNoErrorLogLocation_WhenAFailureIsReported_ThenNothingIsWrittenAndTheGameStillQuits) {
  int quits = 0;
  // A null location leaves the reference empty. SaveIt must still call the quit callback exactly
  // once, since otherwise a failure without a log would leave the broken game running.
  FirebaseSaveError log(nullptr, [&] { ++quits; }, false);
  EXPECT_TRUE(log.reference.empty());
  log.SaveIt("name", "model", "a failure", 10);
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(log.RecordsIssued(), 0) << "neither the record nor its SaveItError";
}

TEST(ErrorLog, GivenLongTexts_ThenTheRecordCutsThemAtWholeCharactersInFieldOrder) {
  // Four bytes in UTF-8 but a surrogate pair in UTF-16, and the limits count UTF-16 units. After
  // 99 letters it would fill units 100 and 101, so the cut drops it whole and leaves 99; after 98
  // letters it ends at exactly 100 and stays.
  const std::string smile = "\xF0\x9F\x98\x80";  // two units
  struct Case {
    const char* name;
    std::string deviceName, errMsg;
    std::string expectName, expectErr;
  } cases[] = {
      {"exactly 100 and 5000 units", std::string(100, 'a'), std::string(5000, 'e'), std::string(100, 'a'),
       std::string(5000, 'e')},
      {"101 and 5001 units", std::string(101, 'a'), std::string(5001, 'e'), std::string(100, 'a'),
       std::string(5000, 'e')},
      {"a pair across the cut", std::string(99, 'a') + smile, std::string(4999, 'e') + smile, std::string(99, 'a'),
       std::string(4999, 'e')},
      {"a pair that fits", std::string(98, 'a') + smile, "ok", std::string(98, 'a') + smile, "ok"},
      {"Turkish letters, one unit each", std::string(50, 'a') + "ğüşıöç", "İ", std::string(50, 'a') + "ğüşıöç", "İ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One text serves as both name and model, so a single expected value covers the two fields,
    // which share the limit of 100.
    HostedFields f = ErrorRecord_Fields(c.deviceName, c.deviceName, c.errMsg, 2103, "202403070905030042", "T");
    ASSERT_EQ(f.size(), 6u);
    const char* order[] = {"name", "model", "errMsg", "version", "date", "token"};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(f[i].first, order[i]);
    EXPECT_EQ(std::get<std::string>(f[0].second), c.expectName);
    EXPECT_EQ(std::get<std::string>(f[1].second), c.expectName);
    EXPECT_EQ(std::get<std::string>(f[2].second), c.expectErr);
    // std::get throws when the variant holds another type, so this also proves the version is not
    // kept as text.
    EXPECT_EQ(std::get<int64_t>(f[3].second), 2103) << "a number";
  }
  HostedFields d = DeviceRecord_Fields("n", "m", 7, "202403070905030042", "", "T");
  const char* order[] = {"name", "model", "version", "date", "installerName", "token"};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(d[i].first, order[i]);
  EXPECT_EQ(std::get<int64_t>(d[2].second), 7);
}

TEST(ErrorLog, GivenTheWriteToken_ThenItIsOneFixedValueOf26LettersAndDigits) {
  std::string_view token = ErrorLog_WriteToken();
  EXPECT_EQ(token.size(), 26u);
  // The cast matters because isalnum is undefined for negative values, which a plain char can
  // hold.
  for (char ch : token) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(ch))) << ch;
}

}  // namespace
}  // namespace fs::test
