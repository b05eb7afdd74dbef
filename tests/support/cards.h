// Short card builders for case tables: C(11) is the ace of Clubs, H(2) the jack of Hearts.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "common/card.h"

namespace fs::test {

constexpr Card C(int v) { return {Suit::Clubs, int8_t(v)}; }
constexpr Card S(int v) { return {Suit::Spades, int8_t(v)}; }
constexpr Card D(int v) { return {Suit::Diamonds, int8_t(v)}; }
constexpr Card H(int v) { return {Suit::Hearts, int8_t(v)}; }

// A hand from runs of copies: MakeHand({{Suit::Spades, 3, 2}, {Suit::Hearts, 11}}) holds two
// queens of Spades and an ace of Hearts.
struct Copies {
  Suit suit;
  int value;
  int times = 1;
};

inline Hand MakeHand(std::initializer_list<Copies> parts) {
  Hand hand;
  for (const Copies& p : parts)
    for (int i = 0; i < p.times; ++i) hand.push_back(Card{p.suit, int8_t(p.value)});
  return hand;
}

}  // namespace fs::test
