#include "auction/rules/simulate.h"

#include <gtest/gtest.h>

#include <numeric>

#include "common/random.h"

namespace fs {
namespace {

TEST(SimulateTrickPlay, GivenManyDeals_ThenAll480PointsAreTakenAndTheLastWinnerIsASeat) {
  DealHands deal;
  for (uint64_t seed = 1; seed <= 500; ++seed) {
    Rng rng(seed);
    Deal_Build(1 + int(seed % 3), rng, deal);
    const Suit trump = kSuitsInDeckOrder[seed % 4];
    const TrickPlayResult r = Simulate_TrickPlay(deal, trump, 1 + int(seed % 4));
    SCOPED_TRACE(seed);
    EXPECT_EQ(std::accumulate(r.taken.begin(), r.taken.end(), 0), kDeckPoints);
    EXPECT_GE(r.lastTrickWinner, 1);
    EXPECT_LE(r.lastTrickWinner, 4);
  }
}

TEST(SimulateTrickPlay, GivenAStackedSingleTrick_ThenTheWinnerTakesItsPoints) {
  // One card each: seat 1 Clubs 10, seat 2 Clubs 11, seat 3 Hearts 2 (trump), seat 4 Clubs 4.
  DealHands deal;
  deal.hands[0] = {1};
  deal.hands[1] = {0};
  deal.hands[2] = {64};
  deal.hands[3] = {2};
  const TrickPlayResult r = Simulate_TrickPlay(deal, Suit::Hearts, 1);
  EXPECT_EQ(r.taken, (std::array<int, 4>{0, 0, 27, 0}));
  EXPECT_EQ(r.lastTrickWinner, 3);
}

TEST(SimulateTrickPlay, GivenTwoTricks_ThenTheWinnerOfTheFirstLeadsTheSecond) {
  // Trick 1, led by seat 2: S11 (seat 2), S2 (seat 3), S3 (seat 4), S4 (seat 1): seat 2 wins 20.
  // Trick 2, led by seat 2 with D2: seat 3 D11, seat 4 D10, seat 1 D3: seat 3 wins 26.
  DealHands deal;
  deal.hands[0] = {22, 43};  // S4, D3
  deal.hands[1] = {20, 44};  // S11, D2
  deal.hands[2] = {24, 40};  // S2, D11
  deal.hands[3] = {23, 41};  // S3, D10
  const TrickPlayResult r = Simulate_TrickPlay(deal, Suit::Clubs, 2);
  EXPECT_EQ(r.taken, (std::array<int, 4>{0, 20, 26, 0}));
  EXPECT_EQ(r.lastTrickWinner, 3);
}

}  // namespace
}  // namespace fs
