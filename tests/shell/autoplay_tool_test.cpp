// The autoplay tool as it is run by hand and in CI: its options, the places it writes to when
// they fail, and matches played on a real settings file.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/shell/run_program.h"

namespace {

namespace stdfs = std::filesystem;
using fs::testing::ProgramRun;
using fs::testing::TempDir;

// Each test runs the autoplay program through the shared runner and judges it from outside, by
// exit status, output and the files it leaves. Status 2 stands for a bad option, 1 for a place
// that cannot be written and 0 for a finished run. The last test also reads the traces back to
// compare two runs that share a data folder.
ProgramRun RunAutoplay(const std::string& args, const std::string& env = "") {
  return fs::testing::RunProgram("autoplay", args, env);
}

TEST(AutoplayTool, GivenABadCountOrValue_ThenItPrintsOneUsageLineAndExits2) {
  // Besides counts out of range and empty values, two rows leave a value out: in "--trace --deals"
  // the next option stands where the file name belongs and must not be taken for one.
  const char* cases[] = {"--matches 500000000", "--matches 0", "--deals 0", "--deals 99999999999",
                         "--seed -1",           "--seed ''",   "--trace --deals", "--shots ''",
                         "--data --matches",    "--mode fly"};
  for (const char* args : cases) {
    SCOPED_TRACE(args);
    ProgramRun r = RunAutoplay(args);
    EXPECT_EQ(r.status, 2) << r.output;
    // One newline, together with the tool's name at position 0 below, pins the output to a single
    // message with nothing printed before it.
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    EXPECT_EQ(r.output.rfind("autoplay: ", 0), 0u) << r.output;
  }
}

TEST(AutoplayTool, GivenAPlaceThatCannotBeWritten_ThenItSaysWhatAndExits1) {
  stdfs::path dir = TempDir("autoplay-places");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // tool runs.
  std::ofstream(dir / "plain") << "x";
  stdfs::path readOnly = fs::testing::ReadOnlyDir(dir);
  struct Case {
    const char* name;
    std::string args;
    std::string says;
  };
  // The rows fail at different moments. The read-only folder already exists, so only writing into
  // it fails, while a folder below it cannot even be made. /dev/full opens normally and refuses
  // the data written to it, so that error appears only if the tool checks its writes.
  const Case cases[] = {
      {"shots into a regular file", "--shots " + (dir / "plain").string(), "screenshot folder"},
      {"shots into a read-only place", "--shots " + readOnly.string(), "could not be written"},
      {"shots below a read-only place", "--shots " + (readOnly / "shots").string(), "screenshot folder"},
      {"trace onto a full device", "--trace /dev/full", "No space left on device"},
      {"trace in a read-only place", "--trace " + (readOnly / "t.jsonl").string(), "cannot write the trace"},
      {"data folder below a regular file", "--data " + (dir / "plain" / "data").string(), "data folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramRun r = RunAutoplay("--deals 2 --seed 3 " + c.args);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("autoplay: "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    // The C++ runtime prints this word when an exception goes uncaught; the failure has to end in
    // the tool's own message instead.
    EXPECT_EQ(r.output.find("terminate"), std::string::npos) << r.output;
  }
  stdfs::remove_all(dir);
}

TEST(AutoplayTool, GivenShotsOntoAFullDisk_ThenItSaysSoAndExits1) {
  stdfs::path dir = TempDir("autoplay-full");
  // An empty result means no full disk could be set up; otherwise the text is passed to the runner
  // as the environment argument.
  std::string full = fs::testing::FullDiskAt(dir);
  if (full.empty()) GTEST_SKIP() << "no file system can be mounted here";
  ProgramRun r = RunAutoplay("--deals 1 --seed 3 --shots " + (dir / "shots").string(), full);
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("No space left on device"), std::string::npos) << r.output;
  stdfs::remove_all(dir);
}

// The match records of a trace, in order.
std::vector<nlohmann::json> MatchEvents(const stdfs::path& trace) {
  std::vector<nlohmann::json> events;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    // A line that is not valid JSON throws here and fails the test, so a half-written trace is
    // noticed.
    nlohmann::json j = nlohmann::json::parse(line);
    if (j["ev"] == "match_start" || j["ev"] == "match_end") events.push_back(j);
  }
  return events;
}

TEST(AutoplayTool, GivenADataFolder_ThenMatchesPlayOnItsSettingsFileAndTheBalanceCarriesOver) {
  stdfs::path dir = TempDir("autoplay-data");
  // The order matters: drag runs second on the same data folder, and its opening balance is
  // checked against tap's closing one. Each mode has its own trace, so both can be read
  // afterwards.
  for (const char* mode : {"tap", "drag"}) {
    SCOPED_TRACE(mode);
    stdfs::path trace = dir / (std::string(mode) + ".jsonl");
    ProgramRun r = RunAutoplay("--matches 2 --seed 5 --mode " + std::string(mode) + " --data " + (dir / "data").string() +
                               " --trace " + trace.string());
    ASSERT_EQ(r.status, 0) << r.output;
  }
  EXPECT_TRUE(stdfs::exists(dir / "data" / "settings.db"));
  // The second run starts from the balance the first one left in the file.
  std::vector<nlohmann::json> first = MatchEvents(dir / "tap.jsonl"), second = MatchEvents(dir / "drag.jsonl");
  // Two matches give a start and an end each, so four records: index 0 is the first start and
  // index 3 the last end. The size is asserted first because the comparison below indexes both
  // lists.
  ASSERT_EQ(first.size(), 4u);
  ASSERT_EQ(second.size(), 4u);
  EXPECT_EQ(second[0]["gold"], first[3]["gold_after"]);
  stdfs::remove_all(dir);
}

}  // namespace
