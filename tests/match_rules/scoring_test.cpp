/*
 * Checks how the record of one deal becomes four scores, under which key names scores and totals
 * are kept, and when the totals or the number of deals end a match. Each function is called on
 * literal values, with no store or table behind it. Arrays run over seats 1 to 4 from index 0,
 * while the declarer, the last-trick winner and the key functions use the seat number itself.
 */
#include "match/rules/scoring.h"

#include <gtest/gtest.h>

#include <set>

namespace fs {
namespace {

struct ScoreCase {
  const char* name;
  // The rows fill it in this order: trick points by seat, declarations by seat, the declarer's
  // seat, the bid, and the seat that took the last trick.
  DealRecord deal;
  std::array<int, 4> slot;
  std::array<int, 4> delta;
};

// The declarer's points, declarations and 20 for the last trick are summed and compared with the
// bid: 309 + 40 = 349 misses 350 and scores -350, while 260 + 40 meets 300. Another seat counts
// its declarations only if it has points of its own, so 0 with 150 declared stays 0.
TEST(ScoreDeal, GivenDealOutcomes_ThenSlotsAndTotalsFollowTheContract) {
  const ScoreCase cases[] = {
      {"declarer makes the bid with the last trick: 250 + 20 + 40",
       {{250, 100, 80, 50}, {40, 0, 0, 0}, 1, 300, 1},
       {310, 100, 80, 50},
       {310, 100, 80, 50}},
      {"declarer scores exactly the bid",
       {{260, 100, 60, 40}, {40, 20, 0, 0}, 1, 300, 2},
       {300, 140, 60, 40},
       {300, 140, 60, 40}},
      {"declarer one short loses the bid",
       {{100, 309, 50, 0}, {0, 40, 0, 150}, 2, 350, 3},
       {100, -350, 70, 0},
       {100, -350, 70, 0}},
      {"the last-trick 20 makes the bid",
       {{100, 80, 240, 40}, {0, 0, 40, 0}, 3, 300, 3},
       {100, 80, 300, 40},
       {100, 80, 300, 40}},
      {"without the last trick the same declarer fails",
       {{100, 80, 240, 40}, {0, 0, 40, 0}, 3, 300, 4},
       {100, 80, -300, 60},
       {100, 80, -300, 60}},
      {"non-declarer with no tricks scores nothing, declarations included",
       {{0, 270, 180, 30}, {150, 0, 0, 20}, 2, 280, 2},
       {0, 290, 180, 50},
       {0, 290, 180, 50}},
      {"non-declarer with points gets declarations and the last trick",
       {{0, 270, 180, 30}, {150, 0, 0, 20}, 2, 280, 4},
       {0, -280, 180, 70},
       {0, -280, 180, 70}},
      {"declarer who took nothing still counts its declarations",
       {{0, 200, 180, 80}, {300, 0, 0, 0}, 1, 290, 2},
       {300, 220, 180, 80},
       {300, 220, 180, 80}},
  };
  for (const ScoreCase& c : cases) {
    SCOPED_TRACE(c.name);
    DealScore s = Score_Deal(c.deal);
    EXPECT_EQ(s.slot, c.slot);
    EXPECT_EQ(s.totalDelta, c.delta);
  }
}

// Seats count from 1 and deals from 0; outside 1 to 4 or 0 to 5 the key is empty. Names are
// compared letter for letter, "fourtht" included.
TEST(ScoreKeys, GivenSeatsAndDealIndexes_ThenTheStoredKeyNames) {
  struct Case {
    int seat, deal;
    std::string key;
  };
  const Case cases[] = {
      {1, 0, "p1first"}, {2, 1, "p2second"}, {3, 2, "p3third"}, {1, 3, "p1fourtht"},
      {2, 4, "p2fifth"}, {4, 5, "p4sixth"},  {4, 6, ""},        {1, 9, ""},
      {1, -1, ""},       {0, 0, ""},         {5, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.seat) + "/" + std::to_string(c.deal));
    EXPECT_EQ(Score_SlotKey(c.seat, c.deal), c.key);
  }
  // A set drops duplicates, so 4 seats times 6 deals gives 24 only if no two slots share a key and
  // overwrite each other.
  std::set<std::string> all;
  for (int seat = 1; seat <= 4; ++seat)
    for (int deal = 0; deal < kDealSlots; ++deal) all.insert(Score_SlotKey(seat, deal));
  EXPECT_EQ(all.size(), 24u);
}

TEST(ScoreKeys, GivenSeats_ThenTheTotalKeyNames) {
  EXPECT_EQ(Score_TotalKey(1), "player1RemainingNumber");
  EXPECT_EQ(Score_TotalKey(4), "player4RemainingNumber");
  EXPECT_EQ(Score_TotalKey(0), "");
  EXPECT_EQ(Score_TotalKey(5), "");
}

// Either condition is enough: scored deals at or past the limit, or one seat at 3600 or more.
// Totals are not added together, so four times 3599 plays on, and -3600 does not count as 3600.
TEST(MatchIsFinished, GivenDealCountsAndTotals_ThenTheMatchEndsByEither) {
  struct Case {
    const char* name;
    int scored, perMatch;
    std::array<int, 4> totals;
    bool finished;
  };
  const Case cases[] = {
      {"third of three deals with small totals", 3, 3, {100, 50, 20, 0}, true},
      {"second of three deals", 2, 3, {100, 50, 20, 0}, false},
      {"a total of 3600 after the first deal", 1, 5, {3600, 0, 0, 0}, true},
      {"3599 does not end the match", 1, 5, {3599, 3599, 3599, 3599}, false},
      {"the total may be any seat's", 1, 5, {0, 0, 0, 4100}, true},
      {"negative totals do not end it", 2, 5, {-3600, -800, 0, 10}, false},
      {"past the deal count", 6, 5, {0, 0, 0, 0}, true},
      {"one deal per match", 1, 1, {0, 0, 0, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Match_IsFinished(c.scored, c.perMatch, c.totals), c.finished);
  }
}

}  // namespace
}  // namespace fs
