// The fourseat program as a user runs it: options, the headless run with its screenshot, and a
// damaged settings file kept aside.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace stdfs = std::filesystem;

struct ProgramRun {
  int status = -1;
  std::string output;  // stdout and stderr
};

ProgramRun RunFourseat(const std::string& args) {
  std::string cmd = std::string(FOURSEAT_BINARY_DIR) + "/fourseat " + args + " 2>&1";
  ProgramRun r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) r.output += buf;
  int raw = pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

stdfs::path TempDir(const std::string& name) {
  stdfs::path d = stdfs::temp_directory_path() / ("fourseat-program-" + name + "-" + std::to_string(getpid()));
  stdfs::remove_all(d);
  stdfs::create_directories(d);
  return d;
}

TEST(Program, GivenAnUnknownOptionOrABadValueThenItPrintsOneUsageLineAndExits2) {
  const char* cases[] = {"--bogus", "--seed abc", "--seconds -1", "--seconds", "--screenshot out.bmp --headless"};
  for (const char* args : cases) {
    SCOPED_TRACE(args);
    ProgramRun r = RunFourseat(args);
    EXPECT_EQ(r.status, 2);
    // One line, which names the program.
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    EXPECT_EQ(r.output.rfind("fourseat: ", 0), 0u) << r.output;
  }
}

TEST(Program, GivenAHeadlessRunThenItQuitsCleanlyAndWritesTheScreenshot) {
  stdfs::path dir = TempDir("shot");
  stdfs::path png = dir / "dealt.png";
  ProgramRun r = RunFourseat("--headless --seed 7 --seconds 3 --screenshot " + png.string() + " --data " + dir.string());
  EXPECT_EQ(r.status, 0) << r.output;
  ASSERT_TRUE(stdfs::exists(png));
  std::ifstream f(png, std::ios::binary);
  char magic[8] = {};
  f.read(magic, 8);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  EXPECT_GT(stdfs::file_size(png), 50000u);  // a whole table, not an empty frame
  EXPECT_TRUE(stdfs::exists(dir / "settings.db"));
  stdfs::remove_all(dir);
}

TEST(Program, GivenADamagedSettingsFileThenItIsKeptAsideReportedAndTheGameStartsFromDefaults) {
  stdfs::path dir = TempDir("damaged");
  {
    std::ofstream bad(dir / "settings.db", std::ios::binary);
    bad << "this is not a settings file, and must not be overwritten silently";
  }
  ProgramRun r = RunFourseat("--headless --seconds 0.5 --data " + dir.string());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("damaged"), std::string::npos) << r.output;
  int aside = 0;
  for (const auto& e : stdfs::directory_iterator(dir))
    if (e.path().filename().string().rfind("settings.db.damaged-", 0) == 0) {
      ++aside;
      std::ifstream kept(e.path());
      std::string text((std::istreambuf_iterator<char>(kept)), {});
      EXPECT_NE(text.find("must not be overwritten"), std::string::npos);
    }
  EXPECT_EQ(aside, 1);
  stdfs::remove_all(dir);
}

TEST(Program, GivenADataFolderThatIsAFileThenItRefusesWithAUsageError) {
  stdfs::path dir = TempDir("file");
  std::ofstream(dir / "plain") << "x";
  ProgramRun r = RunFourseat("--headless --seconds 0.1 --data " + (dir / "plain").string());
  EXPECT_EQ(r.status, 2) << r.output;
  stdfs::remove_all(dir);
}

// The keys and device records a run left in its data folder.
struct RunTrace {
  std::string setOpenTime;
  int deviceInfo1 = 0;
  int deviceRecords = 0;
};

// The first column of the first row of a query on an SQLite file; "" when there is none.
std::string QueryOne(const stdfs::path& file, const std::string& sql) {
  std::string out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW &&
        sqlite3_column_text(st, 0))
      out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return out;
}

RunTrace TraceOf(const stdfs::path& dir) {
  RunTrace t;
  t.setOpenTime = QueryOne(dir / "settings.db", "SELECT value FROM settings WHERE key = 'SetOpenTime'");
  t.deviceInfo1 = std::atoi(QueryOne(dir / "settings.db", "SELECT value FROM settings WHERE key = 'deviceinfo1'").c_str());
  t.deviceRecords = std::atoi(
      QueryOne(dir / "hosted.db", "SELECT count(*) FROM nodes WHERE path LIKE 'deviceinfo/%/token'").c_str());
  return t;
}

TEST(Program, GivenTwelveSecondsHeadlessThenItRunsLaunchCheckAndTableAndLeavesOneDeviceRecordOnce) {
  stdfs::path dir = TempDir("road");
  stdfs::path png = dir / "table.png";
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    // The second run only as long as the road to the table.
    ProgramRun r = RunFourseat("--headless --seed 3 --seconds " + std::string(run == 1 ? "12" : "4") +
                               " --screenshot " + png.string() + " --data " + dir.string());
    EXPECT_EQ(r.status, 0) << r.output;
    RunTrace t = TraceOf(dir);
    std::string token = QueryOne(dir / "hosted.db", "SELECT value FROM nodes WHERE path LIKE 'deviceinfo/%/token'");
    EXPECT_EQ(token.size(), 26u);
    EXPECT_EQ(r.output.find(token), std::string::npos) << "the write token is never printed";
    EXPECT_EQ(t.deviceRecords, 1) << "one record, and a second run adds none";
    EXPECT_EQ(t.deviceInfo1, 1);
    EXPECT_EQ(t.setOpenTime.size(), 10u) << t.setOpenTime;
    EXPECT_GT(stdfs::file_size(png), 50000u) << "the table, after launch and check";
  }
  stdfs::remove_all(dir);
}

}  // namespace
