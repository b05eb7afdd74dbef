// autoplay: plays whole deals headless on the simulated clock with the full engine and the real
// table scene, checking the table's invariants every frame (see shell/autoplay.h).
//
//   autoplay --deals N --seed S [--shots DIR] [--mode tap|drag] [--trace FILE] [--matches M]
//
// The last line is "N deals, X s, Y deals/s" (X in wall-clock seconds). A broken invariant ends
// the run with status 1 and a line naming the seed and the deal.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "shell/autoplay.h"

int main(int argc, char** argv) {
  fs::AutoplayOptions options;
  std::string mode = "tap";
  CLI::App cli{"autoplay: whole deals headless through the real scenes, with their invariants checked"};
  cli.add_option("--deals", options.deals, "how many deals")->check(CLI::PositiveNumber);
  cli.add_option("--seed", options.seed, "the random source's seed");
  cli.add_option("--shots", options.shots, "write PNG screenshots into this folder");
  cli.add_option("--mode", mode, "how seat 1 plays its cards")->check(CLI::IsMember({"tap", "drag"}));
  cli.add_option("--trace", options.tracePath, "write a JSON-lines record of every deal");
  cli.add_option("--matches", options.matches, "play this many whole matches (from the start panel to the win)")
      ->check(CLI::PositiveNumber);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "autoplay: %s\n", e.what());
    return 2;
  }
  options.drag = mode == "drag";
  fs::AutoplayResult r = fs::Autoplay_Run(options);
  if (!r.ok) {
    std::fprintf(stderr, "autoplay: %s\n", r.failure.c_str());
    return 1;
  }
  std::printf("%d deals, %.3f s, %.1f deals/s\n", r.deals, r.seconds, double(r.deals) / r.seconds);
  return 0;
}
