/*
 * Follows a bid from hand to amount. Computer_Plan turns a hand into a trump and a ceiling,
 * Computer_Raise uses that ceiling, the last final offer and a random source to raise or pass, and
 * the BidPanel functions step an amount up or down within its limits. The ceiling is the link
 * between the first two: a plan with ceiling 0 leads to a pass. Amounts move in steps of 10.
 */
#include "auction/rules/computer_bid.h"

#include <gtest/gtest.h>

#include "tests/support/cards.h"

#include <set>
#include <vector>

#include "auction/rules/combinations.h"

namespace fs {
namespace {

using test::MakeHand;

constexpr Suit H = Suit::Hearts, S = Suit::Spades, D = Suit::Diamonds, C = Suit::Clubs;

// Sets of aces and jacks plus the finik: 180 under every trump; the marriages decide the rest.
Hand AcesJacksFinik() {
  // Aces 100, jacks 40 and finik 40. The single queen of Spades can also marry: adding C(4), C(3)
  // and S(4) gives 180 + 40 + 20 = 240 under Clubs or Spades, and 220 under the other two.
  return MakeHand({{H, 11}, {S, 11}, {D, 11}, {C, 11}, {H, 2}, {S, 2}, {D, 2}, {C, 2}, {S, 3}});
}

Hand Join(Hand a, const Hand& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Two suit orders meet here. Totals run Hearts, Spades, Diamonds, Clubs, while trump codes are 1
// Hearts, 2 Spades, 3 Clubs, 4 Diamonds. The expected plan lists the code first, then the ceiling.
struct PlanCase {
  const char* name;
  Hand hand;
  std::array<int, 4> totals;  // under Hearts, Spades, Diamonds, Clubs, to document the hand
  ComputerPlan expected;
};

// A best total of 240 or more gives a ceiling 50 higher, so 240 gives 290; 230 gives 0. Without a
// ceiling the trump is still chosen: a suit with a run comes first, then the longest suit. Ties go
// to the suit that comes later in Hearts, Spades, Diamonds, Clubs.
TEST(ComputerPlan, GivenHandsAroundTheThresholdAndTies_ThenTrumpAndCeilingFollowTheRanking) {
  const PlanCase cases[] = {
      {"best 240 under Clubs, tied with Spades: Clubs, ceiling 290",
       Join(AcesJacksFinik(), MakeHand({{C, 4}, {C, 3}, {S, 4}})), {220, 240, 220, 240}, {3, 290}},
      {"Hearts and Clubs both 300: Clubs, ceiling 350",
       Join(AcesJacksFinik(), MakeHand({{H, 4, 2}, {H, 3, 2}, {C, 4, 2}, {C, 3, 2}})), {300, 260, 260, 300}, {3, 350}},
      {"Hearts alone best at 280: Hearts, ceiling 330",
       Join(AcesJacksFinik(), MakeHand({{H, 4, 2}, {H, 3, 2}, {C, 4}, {C, 3}})), {280, 240, 240, 260}, {1, 330}},
      {"best 250 under Spades gets a ceiling above the first final offer",
       MakeHand({{S, 11}, {S, 10}, {S, 4, 2}, {S, 3, 2}, {S, 2}, {H, 3}, {D, 3}, {C, 3}, {H, 10, 3}}),
       {100, 250, 100, 100}, {2, 300}},
      {"best 230 with a Diamonds run: no ceiling, Diamonds kept",
       MakeHand({{D, 11}, {D, 10}, {D, 4}, {D, 3}, {D, 2}, {H, 4}, {S, 4}, {C, 4}}), {100, 100, 230, 100}, {4, 0}},
      {"runs in Spades and Diamonds, Hearts longest: the later run, Diamonds",
       MakeHand({{S, 11}, {S, 10}, {S, 4}, {S, 3}, {S, 2}, {D, 11}, {D, 10}, {D, 4}, {D, 3}, {D, 2}, {H, 10, 6}}),
       {80, 210, 210, 80}, {4, 0}},
      {"a Hearts run beats a longer Clubs suit",
       MakeHand({{H, 11}, {H, 10}, {H, 4}, {H, 3}, {H, 2}, {C, 10, 8}}), {150, 20, 20, 20}, {1, 0}},
      {"no run, seven Hearts and seven Spades: Spades",
       MakeHand({{H, 10, 4}, {H, 2, 3}, {S, 10, 4}, {S, 2, 3}, {C, 10, 3}, {D, 10, 3}}), {0, 0, 0, 0}, {2, 0}},
      {"no run, Hearts and Diamonds tie for most cards: Diamonds",
       MakeHand({{H, 10, 4}, {H, 11}, {D, 10, 4}, {D, 11}, {S, 10, 3}, {C, 10, 3}}), {0, 0, 0, 0}, {4, 0}},
      {"no run, every suit equally long: Clubs",
       MakeHand({{H, 10, 2}, {S, 10, 2}, {D, 10, 2}, {C, 10, 2}}), {0, 0, 0, 0}, {3, 0}},
      {"empty hand: Clubs, no ceiling", {}, {0, 0, 0, 0}, {3, 0}},
  };
  const Suit order[] = {H, S, D, C};
  for (const PlanCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Confirms the hand's totals first, so a mistyped hand shows up as a wrong count and not just
    // as a puzzling plan.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Declared_Count(c.hand, order[i]).total, c.totals[size_t(i)]) << i;
    ComputerPlan plan = Computer_Plan(c.hand);
    EXPECT_EQ(plan.trumpCode, c.expected.trumpCode);
    EXPECT_EQ(plan.ceiling, c.expected.ceiling);
  }
}

// Every amount drawn over many seeds, for one ceiling and final offer.
std::set<int> Draws(int ceiling, int finalOffer, int seeds = 400) {
  std::set<int> seen;
  for (int seed = 0; seed < seeds; ++seed) {
    // A new generator per seed makes each draw a first draw, independent of the ones before it.
    Rng rng{uint64_t(seed)};
    std::optional<int> bid = Computer_Raise(ceiling, finalOffer, rng);
    EXPECT_TRUE(bid.has_value());
    // The expectation above does not stop the function, so an empty result must be skipped before
    // it is read.
    if (bid) seen.insert(*bid);
  }
  return seen;
}

TEST(ComputerRaise, GivenCeilingNotAboveTheFinalOffer_ThenTheSeatPasses) {
  Rng rng(7);
  EXPECT_FALSE(Computer_Raise(350, 350, rng).has_value());
  EXPECT_FALSE(Computer_Raise(300, 350, rng).has_value());
  EXPECT_FALSE(Computer_Raise(0, kBidFirstFinalOffer, rng).has_value());
  // A best total of exactly 240 never raises: its ceiling equals the first final offer.
  EXPECT_FALSE(Computer_Raise(290, kBidFirstFinalOffer, rng).has_value());
}

// In this range the amount does not depend on the draw: 450 over 400 is bid at once.
TEST(ComputerRaise, GivenCeilingWithin50_ThenItBidsTheCeiling) {
  Rng rng(11);
  for (int above = 10; above <= 50; above += 10) {
    SCOPED_TRACE(above);
    EXPECT_EQ(Computer_Raise(400 + above, 400, rng), 400 + above);
  }
}

// Comparing whole sets checks two things: no other amount is drawn, and each of the four does turn
// up. Even the largest raise, 40, stays below the nearest ceiling, 60 above.
TEST(ComputerRaise, GivenCeiling60To100Above_ThenItRaises10To40) {
  for (int above = 60; above <= 100; above += 10) {
    SCOPED_TRACE(above);
    EXPECT_EQ(Draws(400 + above, 400), (std::set<int>{410, 420, 430, 440}));
  }
}

// A ceiling of 410 over 300 is the first step past 100. The 3650 case shows that a larger gap does
// not widen the range.
TEST(ComputerRaise, GivenCeilingMoreThan100Above_ThenItRaises10To90) {
  const std::set<int> all = {310, 320, 330, 340, 350, 360, 370, 380, 390};
  EXPECT_EQ(Draws(410, 300), all);
  EXPECT_EQ(Draws(3650, 300), all);
}

// Gaps from 10 to 300 cross all three ranges, with one generator running on through every pair.
TEST(ComputerRaise, GivenSeededDraws_ThenEveryRaiseIsAboveTheOfferWithinTheCeilingInSteps) {
  Rng rng(99);
  for (int finalOffer = 290; finalOffer <= 600; finalOffer += 10) {
    for (int ceiling = finalOffer + 10; ceiling <= finalOffer + 300; ceiling += 10) {
      std::optional<int> bid = Computer_Raise(ceiling, finalOffer, rng);
      ASSERT_TRUE(bid.has_value());
      EXPECT_GT(*bid, finalOffer);
      EXPECT_LE(*bid, ceiling);
      EXPECT_EQ((*bid - finalOffer) % 10, 0);
    }
  }
}

TEST(ComputerRaise, GivenTheSameSeed_ThenTheSameBids) {
  Rng a(5), b(5);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Computer_Raise(900, 300, a), Computer_Raise(900, 300, b));
}

// An amount already above the top, such as 3700, is returned unchanged and not pulled down to
// 3610.
TEST(BidPanel, GivenAmountsAroundTheTop_ThenPlusStopsAt3610) {
  const std::pair<int, int> cases[] = {{290, 300}, {3590, 3600}, {3600, 3610}, {3610, 3610}, {3700, 3700}};
  for (auto [amount, expected] : cases) {
    SCOPED_TRACE(amount);
    EXPECT_EQ(BidPanel_Plus(amount), expected);
  }
}

// The floor is 10 above the final offer, but at least 290. An amount already under that floor is
// not lifted: 290 over 290 stays 290, although the floor is 300.
TEST(BidPanel, GivenAmountsAndFinalOffers_ThenMinusNeverGoesBelowTheOpening) {
  struct Case {
    int amount, finalOffer, expected;
  };
  const Case cases[] = {
      {290, 290, 290},  // first turn of a deal: opens at 290, minus does nothing
      {300, 290, 300},  // 10 above the final offer is the floor
      {310, 290, 300},
      {360, 350, 360},  // after a computer bid of 350 the panel opens at 360
      {390, 350, 380},
      {300, 200, 290},  // never below 290 whatever the offer
      {290, 200, 290},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.amount) + " over " + std::to_string(c.finalOffer));
    EXPECT_EQ(BidPanel_Minus(c.amount, c.finalOffer), c.expected);
  }
}

// The first minus has no effect because 360 is already the floor over 350. After three steps up to
// 390 there is room to come down by one.
TEST(BidPanel, GivenAComputerBidOf350_WhenPlusThriceThenMinus_ThenTheAmountIs380) {
  int amount = 350 + 10;
  amount = BidPanel_Minus(amount, 350);
  EXPECT_EQ(amount, 360);
  for (int i = 0; i < 3; ++i) amount = BidPanel_Plus(amount);
  EXPECT_EQ(amount, 390);
  EXPECT_EQ(BidPanel_Minus(amount, 350), 380);
}

}  // namespace
}  // namespace fs
