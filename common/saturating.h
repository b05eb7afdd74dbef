// Sums for stored integers that never wrap: gold balances, stakes, scores and counters stop at
// the ends of the 32-bit range instead (a settings file edited by hand may hold any value).
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace fs {

constexpr int32_t Sat_Clamp(int64_t v) {
  return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// a + b, held within the range of int32_t. b may be any sum of 32-bit values.
constexpr int32_t Sat_Add(int32_t a, int64_t b) { return Sat_Clamp(int64_t(a) + b); }

}  // namespace fs
