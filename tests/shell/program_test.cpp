// The fourseat program as a user runs it: options, the headless run with its screenshot, and a
// damaged settings file kept aside.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/picture.h"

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

TEST(Program, GivenAnUnknownOptionOrABadValue_ThenItPrintsOneUsageLineAndExits2) {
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

TEST(Program, GivenAHeadlessRun_ThenItQuitsCleanlyAndWritesTheScreenshot) {
  stdfs::path dir = TempDir("shot");
  stdfs::path png = dir / "dealt.png";
  ProgramRun r = RunFourseat("--headless --seed 7 --seconds 3 --screenshot " + png.string() + " --data " + dir.string());
  EXPECT_EQ(r.status, 0) << r.output;
  ASSERT_TRUE(stdfs::exists(png));
  std::ifstream f(png, std::ios::binary);
  char magic[8] = {};
  f.read(magic, 8);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  // A whole table, not an empty frame: the felt around the start panel, the panel's golden frame.
  fs::test::Picture shot(png.string());
  ASSERT_TRUE(shot.Loaded());
  EXPECT_GT(shot.Share(980, 160, 70, 300, fs::test::IsFeltGreen), 0.9);
  EXPECT_GT(shot.Count(318, 120, 10, 400, fs::test::Near(fs::test::Rgb8(0.93f, 0.73f, 0.20f), 40)), 1000);
  EXPECT_TRUE(stdfs::exists(dir / "settings.db"));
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

TEST(Program, GivenADataFolderThatIsAFile_ThenItRefusesWithAUsageError) {
  stdfs::path dir = TempDir("file");
  std::ofstream(dir / "plain") << "x";
  ProgramRun r = RunFourseat("--headless --seconds 0.1 --data " + (dir / "plain").string());
  EXPECT_EQ(r.status, 2) << r.output;
  stdfs::remove_all(dir);
}

}  // namespace
