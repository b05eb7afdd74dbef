// The open time: the moment, a day after the check scene last started, from which the table
// screen restarts the game from its launch scene instead of starting a match.
//
// It is stored under "SetOpenTime" as decimal text: whole seconds from 1970-01-01 00:00 to that
// moment, both on the local wall clock (see DateText_WallSeconds).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace fs {

using WallClock = std::function<std::chrono::system_clock::time_point()>;
// The clock the open time reads; tests set their own. An empty function restores the system's.
void OpenTime_SetClock(WallClock clock);
std::chrono::system_clock::time_point OpenTime_Now();

// The text stored at a start at `now`: one day later, the fraction of a second cut off.
std::optional<std::string> OpenTime_Next(std::chrono::system_clock::time_point now);
// Whether the stored text names a moment earlier than `now` (equal is not); false for a text
// that is not a 64-bit integer.
bool OpenTime_HasPassed(std::string_view stored, std::chrono::system_clock::time_point now);

class CheckOpenTime {
 public:
  // true when the stored open time has passed. A failure answers false, and says nothing.
  bool CheckIt() const;
};

}  // namespace fs
