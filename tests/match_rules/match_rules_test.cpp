/*
 * Checks the decisions around a match on plain values: who deals, which stakes a mode offers,
 * whether the gold allows a start, how the seats rank and what the human is paid. The calls keep
 * nothing between them that the tests rely on; the dealer test passes each result's distributor
 * into the next call itself. Seats are numbered 1 to 4 while the arrays start at 0, so the human's
 * total comes first. The last tests hold the gold arithmetic to the ends of the 32-bit range,
 * which the settlement needs because it multiplies the stake by four.
 */
#include "match/rules/match_rules.h"

#include <gtest/gtest.h>

#include <climits>

#include "common/saturating.h"

namespace fs {
namespace {

TEST(Dealer, GivenANewMatch_ThenTheDealerGoesFrom4To1To2To3To4WithTheNextSeatBiddingFirst) {
  const int dealers[] = {4, 1, 2, 3, 4};
  const int firstBidders[] = {1, 2, 3, 4, 1};
  DealStart start = Dealer_NewMatch();
  for (int deal = 0; deal < 5; ++deal) {
    SCOPED_TRACE(deal);
    EXPECT_EQ(start.distributor, dealers[deal]);
    EXPECT_EQ(start.order, dealers[deal]);
    EXPECT_EQ(start.tenderOrder, firstBidders[deal]);
    // Only the distributor is carried over, so the next order and tenderOrder must follow from it
    // alone. After 4 the turn wraps to 1.
    start = Dealer_Next(start.distributor);
  }
}

// Values outside 1 to 4 are not stepped or wrapped. A 0 must give dealer 4, where simply adding
// one would give 1.
TEST(Dealer, GivenNoDealerYetOrAnOddValue_ThenTheNextDealStartsAsANewMatch) {
  for (int before : {0, 5, -1, 99}) {
    SCOPED_TRACE(before);
    DealStart s = Dealer_Next(before);
    EXPECT_EQ(s.distributor, 4);
    EXPECT_EQ(s.order, 4);
    EXPECT_EQ(s.tenderOrder, 1);
  }
}

// A seat's rank equals the number of seats with a strictly higher total, so 0 is best and a tie
// leaves a gap behind it. In {-50, -350, 0, -50} seats 1 and 4 each have one seat above them and
// get 1, and seat 2 has three and gets 3.
TEST(ResultRanks, GivenTotalsWithTies_ThenEqualTotalsShareTheFirstRank) {
  struct Case {
    std::array<int, 4> totals, ranks;
  };
  const Case cases[] = {
      {{500, 500, 300, 100}, {0, 0, 2, 3}},
      {{200, 200, 200, 150}, {0, 0, 0, 3}},
      {{70, 70, 70, 70}, {0, 0, 0, 0}},
      {{100, 400, 300, 200}, {3, 0, 1, 2}},
      {{-50, -350, 0, -50}, {1, 3, 0, 1}},
      {{100, 300, 300, 300}, {3, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.totals));
    EXPECT_EQ(Result_Ranks(c.totals), c.ranks);
  }
}

// The stake is 500 throughout. Being strictly highest pays 4 * 500 = 2000, and a tie on top
// returns the same 500 whether two or four seats share it. A tie below the top pays nothing, and
// the sign of the totals does not matter.
TEST(MatchSettle, GivenFinalTotals_ThenTheHumansSeatIsPaidByItsPlace) {
  struct Case {
    const char* name;
    std::array<int, 4> totals;
    MatchOutcome outcome;
    int paid;
  };
  const Case cases[] = {
      {"alone on top: four times the stake", {900, 500, 300, 100}, MatchOutcome::Won, 2000},
      {"tied on top with seat 3: the stake back", {600, 200, 600, 100}, MatchOutcome::Shared, 500},
      {"tied on top with seat 4", {600, 200, 100, 600}, MatchOutcome::Shared, 500},
      {"all four equal: the stake back", {300, 300, 300, 300}, MatchOutcome::Shared, 500},
      {"second: nothing", {500, 900, 300, 100}, MatchOutcome::Lost, 0},
      {"last: nothing", {-350, 900, 300, 100}, MatchOutcome::Lost, 0},
      {"every total negative, the human least bad", {-100, -200, -300, -350}, MatchOutcome::Won, 2000},
      {"tied with the others below a higher seat", {300, 300, 900, 100}, MatchOutcome::Lost, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settlement s = Match_Settle(c.totals, 500);
    EXPECT_EQ(s.outcome, c.outcome);
    EXPECT_EQ(s.goldPaid, c.paid);
  }
}

// Seat names are free text, so seat 2 may be called exactly like the human. The settlement
// knows seats only: the computer seat on top does not pay its win to the human, and the
// human on top is paid however the other seats are named.
TEST(MatchSettle, GivenAComputerSeatNamedLikeTheHumanOnTop_ThenTheSeatDecidesAndTheHumanLoses) {
  Settlement computerOnTop = Match_Settle({100, 900, 300, 200}, 250);
  EXPECT_EQ(computerOnTop.outcome, MatchOutcome::Lost);
  EXPECT_EQ(computerOnTop.goldPaid, 0);

  Settlement humanOnTop = Match_Settle({900, 100, 300, 200}, 250);
  EXPECT_EQ(humanOnTop.outcome, MatchOutcome::Won);
  EXPECT_EQ(humanOnTop.goldPaid, 1000);

  // And the result table colours by seat too: the computer seat ranks first, the human last.
  EXPECT_EQ(Result_Ranks({100, 900, 300, 200}), (std::array<int, 4>{3, 0, 1, 2}));
}

// A mode outside 1 to 3 is treated as mode 1, and the fallback is the lowest tier of the mode.
TEST(Stakes, GivenEachGameMode_ThenItsThreeTiersAndFallback) {
  struct Case {
    int mode;
    std::array<int, 3> tiers;
  };
  const Case cases[] = {
      {1, {50, 100, 250}}, {2, {500, 1000, 2500}}, {3, {5000, 10000, 25000}},
      {0, {50, 100, 250}}, {4, {50, 100, 250}},    {-2, {50, 100, 250}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(Stake_Tiers(c.mode), c.tiers);
    EXPECT_EQ(Stake_Fallback(c.mode), c.tiers[0]);
  }
}

// Rows count from 1, which leaves 0 free to mean that the stake is not among the mode's tiers.
// Mode 0 uses the tiers of mode 1, so a stake of 100 is row 2 there.
TEST(Stakes, GivenAStoredStake_ThenItsRowInTheModeOrNone) {
  struct Case {
    int mode, stake, row;
  };
  const Case cases[] = {
      {1, 50, 1}, {1, 100, 2}, {1, 250, 3}, {2, 500, 1}, {2, 2500, 3}, {3, 10000, 2},
      {2, 50, 0},  // a stake of another mode
      {2, 100, 0}, {0, 100, 2}, {3, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.stake));
    EXPECT_EQ(Stake_Row(c.mode, c.stake), c.row);
  }
}

// Gold that covers the stake starts the match. Otherwise the top-up depends on having less than
// 50, not on the size of the gap: 49 against 100 is topped up, while 50 against 100 is refused.
TEST(MatchStartCheck, GivenGoldAgainstTheStake_ThenStartTopUpOrRefuse) {
  struct Case {
    int gold, stake;
    StartCheck check;
  };
  const Case cases[] = {
      {50, 50, StartCheck::Start},   {2000, 500, StartCheck::Start}, {40, 50, StartCheck::TopUp},
      {0, 50, StartCheck::TopUp},    {49, 100, StartCheck::TopUp},   {50, 100, StartCheck::Refuse},
      {60, 100, StartCheck::Refuse}, {4999, 5000, StartCheck::Refuse},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.gold) + " vs " + std::to_string(c.stake));
    EXPECT_EQ(Match_StartCheck(c.gold, c.stake), c.check);
  }
}

// This holds only while kTopUpGold is at least 50, the lowest stake; with less, a topped-up player
// still could not start.
TEST(MatchStartCheck, GivenGold40AndStake50_WhenToppedUp_ThenTheNextPressStarts) {
  ASSERT_EQ(Match_StartCheck(40, 50), StartCheck::TopUp);
  EXPECT_EQ(Match_StartCheck(kTopUpGold, 50), StartCheck::Start);
}

}  // namespace
// Gold and counters near the ends of the 32-bit range stop there instead of wrapping.
TEST(Saturating, GivenSumsPastTheIntegersRange_ThenTheyStopAtItsEnds) {
  // The second operand is 64 bits wide so that a product such as four times a stake arrives whole
  // and is cut only after the addition.
  struct Case {
    int32_t a;
    int64_t b;
    int32_t sum;
  };
  const Case cases[] = {
      {INT_MAX - 10, 200, INT_MAX}, {INT_MAX, 1, INT_MAX},         {INT_MIN + 5, -3610, INT_MIN},
      {INT_MIN, -int64_t(INT_MAX), INT_MIN}, {INT_MAX, -int64_t(INT_MAX), 0}, {1000, -50, 950},
      {INT_MAX - 1, 1, INT_MAX},    {0, 4 * int64_t(INT_MAX), INT_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " + " + std::to_string(c.b));
    EXPECT_EQ(Sat_Add(c.a, c.b), c.sum);
  }
}

TEST(MatchSettle, GivenAStakeNearTheIntegersTop_ThenFourTimesItStopsThere) {
  EXPECT_EQ(Match_Settle({900, 0, 0, 0}, INT_MAX).goldPaid, INT_MAX);
  // INT_MAX / 4 + 1 is 536870912, and four times that is 2147483648, just one past the limit.
  EXPECT_EQ(Match_Settle({900, 0, 0, 0}, INT_MAX / 4 + 1).goldPaid, INT_MAX);
  // The largest stake that is not cut: 4 * 536870911 = 2147483644, three below INT_MAX because the
  // division drops the remainder.
  EXPECT_EQ(Match_Settle({900, 0, 0, 0}, INT_MAX / 4).goldPaid, INT_MAX / 4 * 4);
  // A tie on top returns the stake without multiplying it.
  EXPECT_EQ(Match_Settle({900, 900, 0, 0}, INT_MAX).goldPaid, INT_MAX);
}

}  // namespace fs
