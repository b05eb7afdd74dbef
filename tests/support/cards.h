// Short card builders for case tables: C(11) is the ace of Clubs, H(2) the jack of Hearts.
#pragma once

#include <cstdint>

#include "common/card.h"

namespace fs::test {

constexpr Card C(int v) { return {Suit::Clubs, int8_t(v)}; }
constexpr Card S(int v) { return {Suit::Spades, int8_t(v)}; }
constexpr Card D(int v) { return {Suit::Diamonds, int8_t(v)}; }
constexpr Card H(int v) { return {Suit::Hearts, int8_t(v)}; }

}  // namespace fs::test
