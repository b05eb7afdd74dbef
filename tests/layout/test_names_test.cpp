// Every test is named in one form: GivenSituation_WhenAction_ThenOutcome, the action left out
// where there is none, each part in upper camel case.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace stdfs = std::filesystem;

// Every test whose name breaks the form under `testsRoot`, as "file:line: name".
std::vector<std::string> TestNames_Check(const stdfs::path& testsRoot) {
  // Captures the second macro argument, the test's name. The word boundary keeps out longer macro
  // names that merely end in TEST.
  static const std::regex test(R"re(\bTEST(?:_F|_P)?\(\s*\w+\s*,\s*(\w+)\s*\))re");
  // The parts hold letters and digits only, so an underscore can stand nowhere but before When and
  // Then. Given and Then each need at least one character after them.
  static const std::regex form(R"re(^Given[A-Za-z0-9]+(_When[A-Za-z0-9]+)?_Then[A-Za-z0-9]+$)re");
  std::vector<std::string> faults;
  for (const auto& entry : stdfs::recursive_directory_iterator(testsRoot)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".cpp") continue;
    std::ifstream in(entry.path());
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      // Goes through every match on the line, so several tests written on one line are each
      // checked.
      for (std::sregex_iterator m(line.begin(), line.end(), test), end; m != end; ++m)
        if (!std::regex_match((*m)[1].str(), form))
          faults.push_back(stdfs::relative(entry.path(), testsRoot).generic_string() + ":" + std::to_string(n) + ": " +
                           (*m)[1].str());
    }
  }
  return faults;
}

TEST(TestNames, GivenEveryTestOfTheSuite_ThenItsNameHasTheGivenWhenThenForm) {
  // Faults are given relative to the tests folder, so a path starts with "layout/" or "match/".
  // This file is scanned as well.
  std::vector<std::string> faults = TestNames_Check(stdfs::path(FOURSEAT_SOURCE_DIR) / "tests");
  std::ostringstream all;
  for (const std::string& f : faults) all << "\n  " << f;
  EXPECT_TRUE(faults.empty()) << "tests named out of form:" << all.str();
}

TEST(TestNames, GivenNamesInOtherForms_ThenEachIsReportedWithItsFileAndLine) {
  stdfs::path root = stdfs::temp_directory_path() / ("fourseat-names-" + std::to_string(::getpid()));
  stdfs::create_directories(root);
  {
    // The inner block closes the stream, so the buffered lines are written out before the check
    // opens the file.
    std::ofstream file(root / "a_test.cpp");
    // Each name lands on its own line, numbered from 1. The macro text written below is not taken
    // for a test when this file itself is scanned, because a quote follows its comma.
    for (const char* name : {"GivenX_ThenY", "WhenXThenY", "GIVEN_x_THEN_y", "GivenX_WhenY_ThenZ", "GivenXThenY"})
      file << "TEST(A, " << name << ") {}\n";
  }
  std::vector<std::string> faults = TestNames_Check(root);
  EXPECT_EQ(faults, (std::vector<std::string>{"a_test.cpp:2: WhenXThenY", "a_test.cpp:3: GIVEN_x_THEN_y",
                                              "a_test.cpp:5: GivenXThenY"}));
  stdfs::remove_all(root);
}

}  // namespace
