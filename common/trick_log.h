// The trick log: one entry per card played in the current trick, in play order; the first
// entry is the led card. It names the seat that played (1..4), the card's suit and its value.
#pragma once

#include "common/card.h"

namespace fs {

struct PlayOrderList {
  int player = 0;  // seat 1..4
  Suit tag = Suit::Clubs;
  int name = 0;  // the card's value: 11, 10, 4, 3 or 2
};

}  // namespace fs
