// Building a deal: from the four suits of the table to four hands of 20 cards.
//
// Cards are named by their id, the index into Deck_Standard(): Clubs 0-19, Spades 20-39,
// Diamonds 40-59, Hearts 60-79, each suit holding 11, 10, 4, 3, 2 four times over. The scene
// keeps its suit lists in increasing id order, and the deal works on copies of those lists.
//
// Before anything is dealt the human (seat 1) is handed a set of strong cards chosen by the
// game mode: aces drawn from a pool of two per suit, a run 11-10-4-3-2 of a random suit and a
// Diamonds 2, and in Easy four extra cards (4 and 3 of two suits). What is left, including the
// pool aces not handed out, is shuffled into the draw pile, which tops every hand up to 20,
// seat 1 first, then seats 2, 3 and 4.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "common/random.h"

namespace fs {

// Aces the human gets from the ace pool: 4 in Easy (1), 2 in Normal (2), 0 in Hard (3), 2 for
// any other stored value. 0 also means no stacking at all.
int Deal_StackLevel(int gameMode);

// In-place shuffle: for i from 0 to n-1 swap position i with a uniform j in [i, n-1].
// One draw per element; lists of 0 or 1 ids keep their order.
void Deal_Mix(std::span<int> ids, Rng& rng);

// The four hands in the order they were given; index 0 is seat 1.
struct DealHands {
  std::array<std::vector<int>, 4> hands;
};

// Builds a whole deal into `out`. The vectors of `out` are cleared and refilled, keeping their
// capacity, so repeated deals do not allocate. Random draws, in order: the ace-pool shuffle
// (one per pool card), the run's suit, in Easy the extra-pair choice, then the pile shuffle
// (one per pile card). Hard draws only for the pile shuffle.
void Deal_Build(int gameMode, Rng& rng, DealHands& out);

}  // namespace fs
