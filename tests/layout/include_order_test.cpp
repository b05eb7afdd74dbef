// The source folders stand in one order from the ground up, and every quoted include points down
// it (or stays in its own folder). A folder that is not in the order fails too: a new folder is
// placed deliberately, not by accident.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace stdfs = std::filesystem;

// From the ground up. shell/shared is the app shell's low floor (panel kit, game context,
// language, sound, notifications and the declarations the table's subsystems share); shell/ is its
// high floor (the program, the scene assembly, autoplay).
const std::vector<std::string> kFloors = {
    "common",        "platform",     "engine", "table/rules", "auction/rules", "match/rules",
    "shell/services", "shell/shared", "table",  "auction",     "match",         "shell",
};

// Top-level folders that are not the game's sources.
bool Skipped(const std::string& top) {
  // The empty test comes first because top[0] is read right after it. The rfind call with position
  // 0 is a prefix test, so "build" and "build-debug" are both skipped.
  return top.empty() || top[0] == '.' || top == "tests" || top == "bench" || top == "tools" ||
         top.rfind("build", 0) == 0;
}

bool IsSource(const stdfs::path& p) { return p.extension() == ".h" || p.extension() == ".cpp"; }

// The match is on the whole folder path, so a subfolder does not inherit its parent's place:
// "table/rules" is floor 3 while "table" is floor 8. An empty result keeps an unplaced folder
// apart from "common", which is floor 0.
std::optional<size_t> FloorOf(const std::string& folder) {
  auto it = std::find(kFloors.begin(), kFloors.end(), folder);
  if (it == kFloors.end()) return std::nullopt;
  return size_t(it - kFloors.begin());
}

// "table/card_manager.h" gives "table", and a bare "bet.h" gives an empty string, which the check
// treats as a case of its own. The generic form keeps forward slashes, as the names in kFloors are
// written.
std::string FolderOf(const std::string& relPath) { return stdfs::path(relPath).parent_path().generic_string(); }

// Every breach of the order under `root`, as "file:line: what".
std::vector<std::string> Layout_Check(const stdfs::path& root) {
  std::vector<std::string> faults;
  std::vector<std::string> files;
  for (auto it = stdfs::recursive_directory_iterator(root); it != stdfs::recursive_directory_iterator(); ++it) {
    std::string rel = stdfs::relative(it->path(), root).generic_string();
    if (it->is_directory()) {
      // Only top-level folders are skipped, so a nested folder called "tests" is still walked.
      // Without this call the iterator would descend into the folder on its next step.
      if (it.depth() == 0 && Skipped(rel)) it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file() && IsSource(it->path())) files.push_back(rel);
  }
  // Directory iteration has no promised order. Sorting makes the report repeatable, which the
  // tests below need because they compare its whole text.
  std::sort(files.begin(), files.end());

  // Folders already reported. An unplaced folder yields one fault, carried by its first file in
  // sorted order, and the includes of its files are not read. A source file lying directly in the
  // root has the folder "" and is reported the same way.
  std::vector<std::string> unplaced;
  // Anchored at the start of the line, so an include behind // does not match, and neither does
  // one in angle brackets.
  static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
  for (const std::string& file : files) {
    const std::string folder = FolderOf(file);
    std::optional<size_t> floor = FloorOf(folder);
    if (!floor) {
      if (std::find(unplaced.begin(), unplaced.end(), folder) == unplaced.end()) {
        unplaced.push_back(folder);
        faults.push_back(file + ":1: folder '" + folder + "' has no place in the layout's order");
      }
      continue;
    }
    std::ifstream in(root / file);
    std::string text;
    // The counter advances on lines without an include too, so it stays the real line number in
    // the file.
    for (int line = 1; std::getline(in, text); ++line) {
      std::smatch m;
      if (!std::regex_search(text, m, include)) continue;
      const std::string target = m[1].str();
      std::string targetFolder = FolderOf(target);
      // A path that exists from the root is taken as written. Otherwise, if it exists beside the
      // including file, its folder is worked out from there: "bet.h" in match/gold.h becomes
      // "match/bet.h", hence "match", and "../engine/scene.h" from the same folder normalizes to
      // "engine". A target found in neither place keeps the folder it was written with.
      if (!stdfs::exists(root / target) && stdfs::exists(root / folder / target))
        targetFolder = FolderOf((stdfs::path(folder) / target).lexically_normal().generic_string());
      // An empty folder here means a bare file name that was not resolved to a folder, so there is
      // no floor to compare.
      if (targetFolder.empty() || targetFolder == folder) continue;
      // A larger index stands higher: from "table" (8), including "match" (10) is a fault, while
      // "table/rules" (3) is fine. Equal floors cannot reach the comparison, since the same folder
      // was passed over above.
      std::optional<size_t> targetFloor = FloorOf(targetFolder);
      std::string where = file + ":" + std::to_string(line) + ": ";
      if (!targetFloor)
        faults.push_back(where + "includes \"" + target + "\" from '" + targetFolder +
                         "', which has no place in the order");
      else if (*targetFloor > *floor)
        faults.push_back(where + "includes \"" + target + "\": '" + targetFolder + "' stands above '" + folder +
                         "'");
    }
  }
  return faults;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

// Runs on the real tree. A root that does not exist makes the directory iterator throw, so a wrong
// path fails the test instead of passing with nothing found.
TEST(IncludeOrder, GivenTheSourceTree_WhenEveryIncludeIsRead_ThenEachPointsDownTheOrder) {
  std::vector<std::string> faults = Layout_Check(FOURSEAT_SOURCE_DIR);
  EXPECT_TRUE(faults.empty()) << Joined(faults);
}

class IncludeOrderTree : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name together keep tests that run at the same time out of each
    // other's trees.
    root_ = stdfs::temp_directory_path() / ("fourseat-layout-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process id may have left, since a stray file would
    // add faults.
    stdfs::remove_all(root_);
  }
  void TearDown() override {
    // With an error code, a failed removal does not throw out of the teardown.
    std::error_code ec;
    stdfs::remove_all(root_, ec);
  }
  // The stream is a temporary that closes at the end of its statement, so the text is on disk
  // before the check reads it.
  void Write(const std::string& rel, const std::string& text) {
    stdfs::create_directories((root_ / rel).parent_path());
    std::ofstream(root_ / rel) << text;
  }
  stdfs::path root_;
};

TEST_F(IncludeOrderTree, GivenIncludesDownwardsAndWithinAFolder_WhenChecked_ThenNothingIsReported) {
  Write("common/card.h", "#pragma once\n");
  Write("engine/scene.h", "#include \"common/card.h\"\n");
  Write("match/bet.h", "#include \"engine/scene.h\"\n#include \"match/gold.h\"\n#include <vector>\n");
  // The bare name resolves beside gold.h. The two match headers include each other, which is
  // allowed: only the floors are compared, not cycles.
  Write("match/gold.h", "#include \"bet.h\"\n");
  // This include and the one under build/ would be faults if they were read, so an empty report
  // shows that both folders are passed over.
  Write("tests/match/bet_test.cpp", "#include \"shell/app.h\"\n");
  Write("build/x/gen.h", "#include \"shell/app.h\"\n");
  EXPECT_EQ(Joined(Layout_Check(root_)), "");
}

TEST_F(IncludeOrderTree, GivenAnUpwardInclude_WhenChecked_ThenItsFileAndLineAreNamed) {
  Write("table/card_manager.cpp", "#include \"table/card_manager.h\"\n\n#include \"match/start_the_game.h\"\n");
  Write("table/card_manager.h", "#pragma once\n");
  Write("match/start_the_game.h", "#pragma once\n");
  EXPECT_EQ(Joined(Layout_Check(root_)),
            "table/card_manager.cpp:3: includes \"match/start_the_game.h\": 'match' stands above 'table'\n");
}

// One unplaced folder gives two kinds of fault: one for the folder itself and one for the line
// that includes from it. "extras" sorts before "shell", which fixes their order.
TEST_F(IncludeOrderTree, GivenAFolderOutsideTheOrder_WhenChecked_ThenTheFolderAndItsIncludersAreNamed) {
  Write("extras/thing.h", "#pragma once\n");
  Write("shell/main.cpp", "#include \"extras/thing.h\"\n");
  EXPECT_EQ(Joined(Layout_Check(root_)),
            "extras/thing.h:1: folder 'extras' has no place in the layout's order\n"
            "shell/main.cpp:1: includes \"extras/thing.h\" from 'extras', which has no place in the order\n");
}

}  // namespace
