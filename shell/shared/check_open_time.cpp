/*
 * Makes the open time's text from a moment and tests such text against a clock that can be
 * replaced. OpenTime_Next turns a start into text a day ahead; CheckIt reads the text back from
 * the settings and has OpenTime_HasPassed compare it with OpenTime_Now.
 */
#include "shell/shared/check_open_time.h"

#include <charconv>
#include <cmath>

#include "common/date_text.h"
#include "engine/trap.h"
#include "shell/shared/game_context.h"
#include "shell/shared/prefs_keys.h"

namespace fs {
namespace {

WallClock& Clock() {
  static WallClock clock;
  return clock;
}

}  // namespace

void OpenTime_SetClock(WallClock clock) { Clock() = std::move(clock); }

std::chrono::system_clock::time_point OpenTime_Now() {
  if (const WallClock& c = Clock()) return c();
  return std::chrono::system_clock::now();
}

std::optional<std::string> OpenTime_Next(std::chrono::system_clock::time_point now) {
  std::optional<double> wall = DateText_WallSeconds(now);
  if (!wall) return std::nullopt;
  // The fraction goes before the day is added: a wall time of 1000.7 s gives "87400".
  return std::to_string(int64_t(std::floor(*wall)) + 24 * 60 * 60);
}

bool OpenTime_HasPassed(std::string_view stored, std::chrono::system_clock::time_point now) {
  int64_t seconds = 0;
  auto [end, ec] = std::from_chars(stored.data(), stored.data() + stored.size(), seconds);
  // from_chars skips no leading spaces, and the end check refuses leftovers, so "87400x" counts as
  // not passed.
  if (ec != std::errc() || end != stored.data() + stored.size() || stored.empty()) return false;
  std::optional<double> wall = DateText_WallSeconds(now);
  return wall && double(seconds) < *wall;
}

bool CheckOpenTime::CheckIt() const {
  bool passed = false;
  eng::Trap_RunAs(eng::TrapVariant::Silent, "CheckOpenTime",
                  [&] { passed = OpenTime_HasPassed(Prefs_GetString(keys::kSetOpenTime), OpenTime_Now()); });
  return passed;
}

}  // namespace fs
