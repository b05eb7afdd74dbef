/*
 * Keeps the hand-set moment in an optional, so a set time of 0 still counts as set.
 */
#include "platform/local_clock.h"

#include <optional>

namespace fs::eng {
namespace {

std::optional<std::time_t> handSet;

}  // namespace

std::time_t LocalClock_Now() { return handSet ? *handSet : std::time(nullptr); }

void LocalClock_Set(std::time_t now) { handSet = now; }

void LocalClock_UseMachine() { handSet.reset(); }

}  // namespace fs::eng
