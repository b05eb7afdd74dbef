// Whole deals played headless through the real table scene, with the invariants checked.
#pragma once

#include <cstdint>
#include <string>

namespace fs {

struct AutoplayOptions {
  int deals = 10;
  uint64_t seed = 1;
  std::string shots;      // a folder for PNG screenshots, or empty
  bool drag = false;      // seat 1 drags its cards instead of tapping them
  std::string tracePath;  // a JSON-lines record of every deal, or empty
  int matches = 0;        // > 0: play this many whole matches instead of counting deals
  std::string data;       // a data folder whose settings file the matches play on, or empty: in memory
};

struct AutoplayResult {
  bool ok = false;
  std::string failure;  // names the seed and the deal of the first broken invariant, or what could
                        // not be written or opened
  int deals = 0;        // deals played to their end
  double seconds = 0;   // wall-clock time of the run
  int matches = 0;      // matches played to their end
};

AutoplayResult Autoplay_Run(const AutoplayOptions& options);

}  // namespace fs
