// A whole deal's trick play with every seat playing the computer card choice, for simulation
// and benchmarks. Seats play in the order 1, 2, 3, 4, 1, ...; the winner of a trick leads the
// next. Points are the plain card values taken (the last-trick bonus belongs to scoring).
#pragma once

#include <array>

#include "common/card.h"
#include "table/rules/deal.h"

namespace fs {

struct TrickPlayResult {
  std::array<int, 4> taken{};  // card points taken by seats 1..4
  int lastTrickWinner = 0;     // seat 1..4
};

// Plays the deal in `hands` (card ids, index 0 = seat 1) to its end. `leaderSeat` (1..4) leads
// the first trick; any other value is taken as seat 1. As many tricks are played as the
// shortest hand allows, at most 20. Does not allocate.
TrickPlayResult Simulate_TrickPlay(const DealHands& hands, Suit trump, int leaderSeat);

}  // namespace fs
