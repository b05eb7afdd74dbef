// The fourseat program as a user runs it: options, the headless run with its screenshot, and a
// damaged settings file kept aside.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/shell/run_program.h"
#include "tests/support/picture.h"

namespace {

namespace stdfs = std::filesystem;
using fs::testing::ProgramRun;
using fs::testing::TempDir;

// env goes in front of the command: either variable settings, as in the display test, or the
// wrapper that runs the program on a full disk.
ProgramRun RunFourseat(const std::string& args, const std::string& env = "") {
  return fs::testing::RunProgram("fourseat", args, env);
}

TEST(Program, GivenAnUnknownOptionOrABadValue_ThenItPrintsOneUsageLineAndExits2) {
  // These cover unknown names, missing values, and numbers that are malformed or out of range.
  // 18446744073709551616 is 2^64, one more than 64 bits hold. An option name is not accepted as
  // the value of --data or --screenshot, and the quoted '' reaches the program as an empty
  // argument.
  const char* cases[] = {"--bogus",
                         "--seed abc",
                         "--seconds -1",
                         "--seconds",
                         "--screenshot out.bmp --headless",
                         "--headless --seconds nan",
                         "--headless --seconds 1e300",
                         "--headless --seconds inf",
                         "--headless --seconds 0x10",
                         "--headless --seed -1",
                         "--headless --seed ''",
                         "--headless --seed 18446744073709551616",
                         "--headless --data --headless",
                         "--headless --data=--headless",
                         "--headless --data ''",
                         "--headless --screenshot --data"};
  for (const char* args : cases) {
    SCOPED_TRACE(args);
    ProgramRun r = RunFourseat(args);
    EXPECT_EQ(r.status, 2);
    // One line, which names the program.
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    EXPECT_EQ(r.output.rfind("fourseat: ", 0), 0u) << r.output;
    // Short: what the option takes, never a bound of hundreds of digits.
    EXPECT_LT(r.output.size(), 200u) << r.output;
  }
}

TEST(Program, GivenTheLargestSeed_ThenItRuns) {
  stdfs::path dir = TempDir("seed");
  // 2^64 - 1 is the largest unsigned 64-bit value, the neighbour of the one refused above;
  // together they fix the bound exactly.
  ProgramRun r = RunFourseat("--headless --seconds 0.1 --seed 18446744073709551615 --data " + dir.string());
  EXPECT_EQ(r.status, 0) << r.output;
  stdfs::remove_all(dir);
}

// A whole table, not an empty frame: the felt beside the start panel and the panel's golden frame.
void ExpectTable(const stdfs::path& png) {
  fs::test::Picture shot(png.string());
  // ASSERT leaves only this helper when the picture does not load; the calling test goes on with
  // its next line.
  ASSERT_TRUE(shot.Loaded()) << png;
  // Over nine tenths of a 70 by 300 patch must be felt. The golden strip below is 10 by 400, or
  // 4000 pixels, of which more than 1000 must be close to the frame's colour, so an empty frame
  // fails both.
  EXPECT_GT(shot.Share(980, 160, 70, 300, fs::test::IsFeltGreen), 0.9);
  EXPECT_GT(shot.Count(318, 120, 10, 400, fs::test::Near(fs::test::Rgb8(0.93f, 0.73f, 0.20f), 40)), 1000);
}

TEST(Program, GivenAHeadlessRun_ThenItQuitsCleanlyAndWritesTheScreenshot) {
  stdfs::path dir = TempDir("shot");
  stdfs::path png = dir / "dealt.png";
  ProgramRun r = RunFourseat("--headless --seed 7 --seconds 3 --screenshot " + png.string() + " --data " + dir.string());
  EXPECT_EQ(r.status, 0) << r.output;
  ASSERT_TRUE(stdfs::exists(png));
  std::ifstream f(png, std::ios::binary);
  char magic[8] = {};
  f.read(magic, 8);
  // A PNG file starts with the byte 0x89 followed by the letters "PNG", so the comparison skips
  // the first byte. The buffer starts as zeros, so a file that is too short fails here as well.
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  ExpectTable(png);
  EXPECT_TRUE(stdfs::exists(dir / "settings.db"));
  stdfs::remove_all(dir);
}

// A name containing ".part-" marks a partly written picture. Finding one after a successful run
// would mean the replacement was left unfinished.
bool HoldsAPartFile(const stdfs::path& dir) {
  for (const auto& e : stdfs::directory_iterator(dir))
    if (e.path().filename().string().find(".part-") != std::string::npos) return true;
  return false;
}

TEST(Program, GivenAnExistingScreenshot_ThenItIsReplacedWhole) {
  stdfs::path dir = TempDir("replace");
  stdfs::path png = dir / "again.png";
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the program starts.
  std::ofstream(png) << "an older picture";
  ProgramRun r = RunFourseat("--headless --seconds 3 --screenshot " + png.string() + " --data " + dir.string());
  EXPECT_EQ(r.status, 0) << r.output;
  ExpectTable(png);  // the new picture, whole
  EXPECT_FALSE(HoldsAPartFile(dir));
  stdfs::remove_all(dir);
}

TEST(Program, GivenAScreenshotThatCannotBeWritten_ThenItSaysSoAndExits1) {
  stdfs::path dir = TempDir("badshot");
  // Every write to /dev/full fails with "no space left", so the file opens normally and the error
  // comes only while writing.
  stdfs::create_symlink("/dev/full", dir / "full.png");  // not a regular file: written directly
  std::ofstream(dir / "plain") << "x";
  struct Case {
    const char* name;
    stdfs::path target;
  };
  const Case cases[] = {
      {"a device with no room", dir / "full.png"},
      {"below a regular file", dir / "plain" / "shot.png"},
      {"in a read-only place", fs::testing::ReadOnlyDir(dir) / "shot.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramRun r = RunFourseat("--headless --seconds 0.2 --screenshot " + c.target.string() + " --data " + dir.string());
    // Status 1 stands for a run that failed, as opposed to 2 for bad usage: the options were fine
    // and only the writing went wrong.
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("fourseat: the screenshot could not be written to " + c.target.string()), std::string::npos)
        << r.output;
  }
  stdfs::remove_all(dir);
}

TEST(Program, GivenAFullDisk_ThenTheScreenshotFailsAndTheOldPictureStaysWhole) {
  stdfs::path dir = TempDir("fulldisk");
  stdfs::path disk = dir / "disk";
  stdfs::create_directories(disk);
  stdfs::path png = disk / "shot.png";
  // After the run, inside the same small file system: the old picture and nothing beside it.
  std::string full = fs::testing::FullDiskAt(disk, "printf old > " + png.string(),
                                             "echo; ls " + disk.string() + "; cat " + png.string());
  if (full.empty()) GTEST_SKIP() << "no file system can be mounted here";
  // The data folder lies outside the small file system, so the settings still have room and only
  // the screenshot meets the full disk.
  ProgramRun r = RunFourseat("--headless --seconds 3 --screenshot " + png.string() + " --data " + dir.string(), full);
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("fourseat: the screenshot could not be written"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("No space left on device"), std::string::npos) << r.output;
  // The wrapper prints an empty line, the folder's listing and then the picture's content. A
  // leftover listed after shot.png would come between the name and "old" and break this match, as
  // would a changed picture.
  EXPECT_NE(r.output.find("\nshot.png\nold"), std::string::npos) << r.output;
  stdfs::remove_all(dir);
}

TEST(Program, GivenADamagedSettingsFile_ThenItIsKeptAsideReportedAndTheGameStartsFromDefaults) {
  stdfs::path dir = TempDir("damaged");
  {
    std::ofstream bad(dir / "settings.db", std::ios::binary);
    bad << "this is not a settings file, and must not be overwritten silently";
  }
  ProgramRun r = RunFourseat("--headless --seconds 0.5 --data " + dir.string());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("damaged"), std::string::npos) << r.output;
  int aside = 0;
  // The name is matched by its beginning only, because whatever follows "damaged-" is chosen by
  // the program. The content is checked too: the file must be moved, not replaced by an empty one.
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

TEST(Program, GivenADataFolderThatCannotBeChecked_ThenItSaysWhyAndExits2) {
  stdfs::path dir = TempDir("unusable");
  std::ofstream(dir / "plain") << "x";
  stdfs::path locked = dir / "locked";
  // The inner folder has to be made before the permissions go, since afterwards an ordinary user
  // can no longer create anything inside.
  stdfs::create_directories(locked / "inner");
  stdfs::permissions(locked, stdfs::perms::none);
  stdfs::path deep = dir;
  // The 21 names of 200 characters, each with a separator, come to 4221 characters. Each name
  // alone stays below the usual limit of 255, so it is the length of the whole path that fails,
  // unlike the 256-character case.
  for (char c = 'a'; c < 'a' + 21; ++c) deep /= std::string(200, c);  // over 4096 in all
  struct Case {
    const char* name;
    stdfs::path data;
    bool needsUnprivileged;  // permissions do not stop root
  };
  const Case cases[] = {
      {"a name of 256 characters", dir / std::string(256, 'n'), false},
      {"a path longer than the system takes", deep, false},
      {"below a regular file", dir / "plain" / "sub" / "deeper", false},
      {"below a folder that cannot be entered", locked / "inner" / "data", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsUnprivileged && ::geteuid() == 0) continue;
    ProgramRun r = RunFourseat("--headless --seconds 0.1 --data '" + c.data.string() + "'");
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("fourseat: "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("data folder"), std::string::npos) << r.output;
    // The C++ runtime prints "terminate called" for an uncaught exception, so its absence shows
    // that the file system error was handled and reported.
    EXPECT_EQ(r.output.find("terminate"), std::string::npos) << r.output;
  }
  // Entry must be allowed again before the removal, or remove_all could not empty the locked
  // folder.
  stdfs::permissions(locked, stdfs::perms::owner_all);
  stdfs::remove_all(dir);
}

TEST(Program, GivenNoDisplayAndNoHeadless_ThenItSaysSoAndExits1) {
  stdfs::path dir = TempDir("nodisplay");
  const std::string unset = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy";
  // The first case has no display variables, the second names a display that should not exist, and
  // the third picks an SDL driver that needs no screen. Even that one is refused unless --headless
  // is given.
  const std::string cases[] = {unset, unset + " DISPLAY=:31999", unset + " SDL_VIDEODRIVER=offscreen"};
  for (const std::string& env : cases) {
    SCOPED_TRACE(env);
    // --seconds 0 would play on until the window closes: a run that goes on hangs the test.
    ProgramRun r = RunFourseat("--seconds 0 --data " + dir.string(), env);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("fourseat: no display"), std::string::npos) << r.output;
  }
  stdfs::remove_all(dir);
}

TEST(Program, GivenADataFolderThatIsAFile_ThenItRefusesWithAUsageError) {
  stdfs::path dir = TempDir("file");
  std::ofstream(dir / "plain") << "x";
  ProgramRun r = RunFourseat("--headless --seconds 0.1 --data " + (dir / "plain").string());
  // A data folder that cannot be used counts as a bad option value, hence 2 and not 1.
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
  // Opened read-only, so looking at a file that is not there fails instead of creating an empty
  // database.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW &&
        sqlite3_column_text(st, 0))
      out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    // The statement must go before the connection, because sqlite3_close refuses while one is
    // still open. Finalizing a null statement does nothing, so a failed prepare needs no separate
    // path.
    sqlite3_finalize(st);
  }
  // Also reached after a failed open, since SQLite usually hands back a handle even then, and it
  // has to be released.
  sqlite3_close(db);
  return out;
}

RunTrace TraceOf(const stdfs::path& dir) {
  RunTrace t;
  t.setOpenTime = QueryOne(dir / "settings.db", "SELECT value FROM settings WHERE key = 'SetOpenTime'");
  // A missing file, table or key gives "" and atoi turns that into 0, so a run that stored nothing
  // shows up as 0 here.
  t.deviceInfo1 = std::atoi(QueryOne(dir / "settings.db", "SELECT value FROM settings WHERE key = 'deviceinfo1'").c_str());
  // Each record holds one token field, so counting the paths that end in "/token" counts the
  // records.
  t.deviceRecords = std::atoi(
      QueryOne(dir / "hosted.db", "SELECT count(*) FROM nodes WHERE path LIKE 'deviceinfo/%/token'").c_str());
  return t;
}

TEST(Program, GivenTwelveSecondsHeadless_ThenItRunsLaunchCheckAndTableAndLeavesOneDeviceRecordOnce) {
  stdfs::path dir = TempDir("road");
  stdfs::path png = dir / "table.png";
  // Both runs share one data folder. The second finds deviceinfo1 already set by the first and
  // must not add another device record.
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    // The second run only as long as the road to the table.
    ProgramRun r = RunFourseat("--headless --seed 3 --seconds " + std::string(run == 1 ? "12" : "4") +
                               " --screenshot " + png.string() + " --data " + dir.string());
    EXPECT_EQ(r.status, 0) << r.output;
    RunTrace t = TraceOf(dir);
    std::string token = QueryOne(dir / "hosted.db", "SELECT value FROM nodes WHERE path LIKE 'deviceinfo/%/token'");
    // The length is checked before the search below, because an empty token would be found in any
    // output.
    EXPECT_EQ(token.size(), 26u);
    EXPECT_EQ(r.output.find(token), std::string::npos) << "the write token is never printed";
    EXPECT_EQ(t.deviceRecords, 1) << "one record, and a second run adds none";
    EXPECT_EQ(t.deviceInfo1, 1);
    EXPECT_EQ(t.setOpenTime.size(), 10u) << t.setOpenTime;
    // The size stands in for the content: an almost uniform picture compresses to far less than a
    // drawn table.
    EXPECT_GT(stdfs::file_size(png), 50000u) << "the table, after launch and check";
  }
  stdfs::remove_all(dir);
}

}  // namespace
