// autoplay: plays whole deals headless on the simulated clock with the full engine and the real
// table scene, checking the table's invariants every frame (see shell/autoplay.h).
//
//   autoplay --deals N --seed S [--shots DIR] [--mode tap|drag] [--trace FILE] [--matches M] [--data DIR]
//
// The last line is "N deals, X s, Y deals/s" (X in wall-clock seconds). A broken invariant, or a
// screenshot, trace or data folder that cannot be written, ends the run with status 1 and a line
// saying what; a bad command line with status 2.
#include <cstdio>
#include <string>

#include "shell/autoplay.h"
#include "shell/command_line.h"

namespace {

constexpr long kMaxDeals = 100000000;
constexpr long kMaxMatches = 1000000;

}  // namespace

int main(int argc, char** argv) {
  fs::AutoplayOptions options;
  std::string mode = "tap";
  CLI::App cli{"autoplay: whole deals headless through the real scenes, with their invariants checked"};
  cli.add_option("--deals", options.deals, "how many deals")->check(fs::cli::Count(1, kMaxDeals));
  cli.add_option("--seed", options.seed, "the random source's seed")->check(fs::cli::Seed());
  cli.add_option("--shots", options.shots, "write PNG screenshots into this folder")->check(fs::cli::PathValue());
  cli.add_option("--mode", mode, "how seat 1 plays its cards")->check(CLI::IsMember({"tap", "drag"}));
  cli.add_option("--trace", options.tracePath, "write a JSON-lines record of every deal")->check(fs::cli::PathValue());
  cli.add_option("--matches", options.matches, "play this many whole matches (from the start panel to the win)")
      ->check(fs::cli::Count(1, kMaxMatches));
  cli.add_option("--data", options.data, "play on the settings file in this folder (default: settings in memory)")
      ->check(fs::cli::PathValue());
  if (int status = fs::cli::Parse(cli, "autoplay", argc, argv); status >= 0) return status;
  options.drag = mode == "drag";
  fs::AutoplayResult r = fs::Autoplay_Run(options);
  if (!r.ok) {
    std::fprintf(stderr, "autoplay: %s\n", r.failure.c_str());
    return 1;
  }
  std::printf("%d deals, %.3f s, %.1f deals/s\n", r.deals, r.seconds, double(r.deals) / r.seconds);
  return 0;
}
