// Choosing and creating the data folder.
#include "platform/paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <random>

#include "common/log.h"

namespace fs::eng {
namespace {

namespace stdfs = std::filesystem;

// Each test gets an empty scratch folder and a log sink that collects lines, then checks which
// folder Paths_DataDir picks from an override, an XDG data path and a home path, and what it
// leaves on disk. A successful call must both return the path and create it. A rejected override
// gives an empty path, an error text naming the path and one log line. SetUp and TearDown bracket
// the tests, because both the sink and the folder outlive a single call.
class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    // The process id separates parallel runs, the counter separates tests within one process, and
    // the random part separates a new run from leftovers of an earlier process with the same id.
    root_ = stdfs::temp_directory_path() / ("fourseat-paths-" + std::to_string(::getpid()) + "-" +
                                            std::to_string(counter++) + "-" + std::to_string(std::random_device{}()));
    stdfs::create_directories(root_);
    // The sink captures `this`, so TearDown has to put the previous one back before the fixture is
    // destroyed.
    previousSink_ = Log_SetSink([this](LogLevel, std::string_view tag, std::string_view message) {
      logLines_.push_back(std::string(tag) + ": " + std::string(message));
    });
  }
  void TearDown() override {
    Log_SetSink(previousSink_);
    std::error_code ec;
    // The error_code overload keeps a failed cleanup from throwing out of TearDown.
    stdfs::remove_all(root_, ec);
  }

  stdfs::path root_;
  std::vector<std::string> logLines_;
  LogSink previousSink_;
};

TEST_F(PathsTest, GivenEnvironment_ThenTheFirstUsableChoiceIsMadeAndCreated) {
  const std::string xdg = (root_ / "xdg").string();
  const std::string home = (root_ / "home").string();
  struct Case {
    const char* name;
    std::optional<stdfs::path> overrideDir;
    const char* xdgDataHome;
    const char* home;
    stdfs::path expected;
  };
  const Case cases[] = {
      {"override wins", root_ / "given" / "deeper", xdg.c_str(), home.c_str(), root_ / "given" / "deeper"},
      {"XDG_DATA_HOME", std::nullopt, xdg.c_str(), home.c_str(), root_ / "xdg" / "fourseat"},
      {"empty override ignored", stdfs::path(), xdg.c_str(), home.c_str(), root_ / "xdg" / "fourseat"},
      {"empty XDG_DATA_HOME", std::nullopt, "", home.c_str(), root_ / "home" / ".local" / "share" / "fourseat"},
      {"relative XDG_DATA_HOME ignored", std::nullopt, "relative/data", home.c_str(),
       root_ / "home" / ".local" / "share" / "fourseat"},
      {"no XDG_DATA_HOME", std::nullopt, nullptr, home.c_str(), root_ / "home" / ".local" / "share" / "fourseat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from a non-empty text shows that success clears the error instead of merely leaving
    // it alone.
    std::string error = "not cleared";
    stdfs::path dir = Paths_DataDir(c.overrideDir, c.xdgDataHome, c.home, &error);
    EXPECT_EQ(dir, c.expected);
    EXPECT_TRUE(stdfs::is_directory(c.expected));
    EXPECT_EQ(error, "");
  }
  EXPECT_EQ(Paths_SettingsFile(root_ / "home"), root_ / "home" / "settings.db");
}

TEST_F(PathsTest, GivenNoHome_ThenAFolderBesideTheCurrentOne) {
  const stdfs::path before = stdfs::current_path();
  stdfs::current_path(root_);
  stdfs::path dir = Paths_DataDir(std::nullopt, nullptr, "", nullptr);
  // The working directory belongs to the whole process, so it is restored before any check; the
  // folder is then looked up through root_, since the returned path is relative.
  stdfs::current_path(before);
  EXPECT_EQ(dir, stdfs::path("fourseat-data"));
  EXPECT_TRUE(stdfs::is_directory(root_ / "fourseat-data"));
}

TEST_F(PathsTest, GivenOverrideThatIsAFileOrCannotBeChecked_ThenRejectedAndReported) {
  const stdfs::path file = root_ / "a-file";
  std::ofstream(file) << "x";
  struct Case {
    const char* name;
    stdfs::path overrideDir;
  };
  // A component of 256 characters is one over the usual Linux limit of 255, so looking it up fails
  // with an error rather than "not found".
  const Case cases[] = {{"a file", file},
                        {"below a file", file / "sub"},
                        {"below a file, deeper", file / "sub" / "deeper"},
                        {"a name of 256 characters", root_ / std::string(256, 'n')},
                        {"a name of 256 characters, deeper", root_ / std::string(256, 'n') / "sub"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied per case, so that the count of one below belongs to this call alone.
    logLines_.clear();
    std::string error;
    EXPECT_EQ(Paths_DataDir(c.overrideDir, nullptr, nullptr, &error), stdfs::path());
    EXPECT_NE(error.find(c.overrideDir.string()), std::string::npos) << error;
    ASSERT_EQ(logLines_.size(), 1u);
    EXPECT_EQ(logLines_[0].rfind("PATHS: ", 0), 0u) << logLines_[0];
  }
  EXPECT_TRUE(stdfs::is_regular_file(file));
}

}  // namespace
}  // namespace fs::eng
