// The player's local date and time, as the machine's clock tells it: what the first-run defaults
// and the daily gift read as "now". Local time is the machine's time zone (TZ), applied where a
// moment becomes a date (common/date_text.h).
//
// Tests and tools set the clock by hand, so nothing they check depends on the day they run:
// after LocalClock_Set every LocalClock_Now answers that moment, until LocalClock_UseMachine.
// The setting is one for the whole process.
#pragma once

#include <ctime>

namespace fs::eng {

// Now, in whole seconds since 1970 (UTC), from the hand-set clock when one is set.
std::time_t LocalClock_Now();
void LocalClock_Set(std::time_t now);
void LocalClock_UseMachine();

}  // namespace fs::eng
