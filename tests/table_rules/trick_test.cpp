/*
 * Checks who wins a trick, what it is worth, and whether a throw is already certain to win. Winner
 * tests turn plain cards into a play log with LogFrom, because Trick_WinnerIndex reads log entries
 * while Trick_Points reads cards. The index returned is a position in that log, and the entry
 * found there gives the seat. Slam tests need no log: they pass the thrown card, the table before
 * it and the cards already accounted for.
 */
#include "table/rules/trick.h"

#include <gtest/gtest.h>

#include "tests/support/cards.h"

#include <vector>

namespace fs {
namespace {

using test::C;
using test::D;
using test::H;
using test::S;

// Seats run from 1 to 4 and wrap: with firstSeat 3, the entry at i = 2 gets (3 - 1 + 2) % 4 + 1 =
// 1. Entry i always matches cards[i].
std::vector<PlayOrderList> LogFrom(int firstSeat, const std::vector<Card>& cards) {
  std::vector<PlayOrderList> log;
  for (size_t i = 0; i < cards.size(); ++i)
    log.push_back({int((firstSeat - 1 + int(i)) % 4 + 1), cards[i].suit, cards[i].value});
  return log;
}

struct TrickCase {
  const char* name;
  Suit trump;
  std::vector<Card> cards;  // in play order
  // Zero-based position in play order, not a seat number.
  int winnerIndex;
  int points;
};

// Points are the sum of the card values, whoever wins: 10 + 11 + 2 + 4 = 27 in the first row. A
// later identical card does not take the trick, so of two Spade 11s at positions 1 and 3 the
// winner is 1.
TEST(TrickWinner, GivenEachTrick_ThenTheRightEntryWinsAndThePointsAreSummed) {
  const TrickCase cases[] = {
      {"a low trump beats the led suit's ace", Suit::Hearts, {C(10), C(11), H(2), C(4)}, 2, 27},
      {"no trump: highest of the led suit, other suits never count", Suit::Hearts, {S(4), D(11), S(10), C(11)}, 2,
       36},
      {"identical winners: the first played wins", Suit::Hearts, {S(2), S(11), D(3), S(11)}, 1, 27},
      {"identical trumps: the first played wins", Suit::Clubs, {S(11), C(10), C(10), C(4)}, 1, 35},
      {"trump led and overtrumped", Suit::Diamonds, {D(4), D(11), D(10), S(11)}, 1, 36},
      {"a single card wins on its own", Suit::Hearts, {D(3)}, 0, 3},
  };
  for (const TrickCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto log = LogFrom(1, c.cards);
    EXPECT_EQ(Trick_WinnerIndex(log, c.trump), c.winnerIndex);
    EXPECT_EQ(Trick_Points(c.cards), c.points);
  }
}

TEST(TrickWinner, GivenTheFourJacksInAnyOrder_ThenTheTrumpJackWins8Points) {
  std::vector<Card> jacks = {C(2), S(2), D(2), H(2)};
  for (Suit trump : kSuitsInDeckOrder) {
    // All four cards have value 2, so only trump can decide. The four rotations put the trump jack
    // in each playing position once.
    for (int rotate = 0; rotate < 4; ++rotate) {
      std::vector<Card> trick;
      for (int k = 0; k < 4; ++k) trick.push_back(jacks[(rotate + k) % 4]);
      SCOPED_TRACE(::testing::Message() << Suit_Tag(trump) << " rotate " << rotate);
      const auto log = LogFrom(2, trick);
      const int w = Trick_WinnerIndex(log, trump);
      // Stops the test before a result of -1 could be used to index the log.
      ASSERT_GE(w, 0);
      EXPECT_EQ(log[w].tag, trump);
      EXPECT_EQ(Trick_Points(trick), 8);
    }
  }
}

TEST(TrickWinner, GivenTheSeatThatPlayedTheWinner_ThenTheLogEntryNamesIt) {
  const auto log = LogFrom(3, {C(10), C(11), H(2), C(4)});  // seats 3, 4, 1, 2
  EXPECT_EQ(log[Trick_WinnerIndex(log, Suit::Hearts)].player, 1);
}

TEST(TrickWinner, GivenAnEmptyLog_ThenThereIsNoWinner) {
  // An empty log yields -1, so a caller has to test the index before using it.
  EXPECT_EQ(Trick_WinnerIndex({}, Suit::Hearts), -1);
  EXPECT_EQ(Trick_Points({}), 0);
}

struct SlamCase {
  const char* name;
  Card card;
  std::vector<Card> table;
  // Cards that can no longer come from another player, being already played or in the thrower's
  // own hand.
  std::vector<Card> goneOrHeld;
  bool slam;
};

// The last seat only has to beat the trumps on the table, so a trump 2 slams on C11, C10, S11. An
// earlier seat also needs every higher trump accounted for. Equal trumps still out do no harm,
// since the first played wins, but an equal one already on the table does.
TEST(ThrowIsSlam, GivenEachThrow_ThenOnlyACertainTrumpWinnerSlams) {
  const Suit trump = Suit::Hearts;
  const std::vector<Card> fourAces = {H(11), H(11), H(11), H(11), C(3)};
  // The Spade 11 is not a trump, so one Heart 11 is still out.
  const std::vector<Card> threeAces = {H(11), H(11), H(11), S(11)};
  const SlamCase cases[] = {
      {"a non-trump never slams, even leading an ace", C(11), {}, {}, false},
      {"a non-trump never slams when playing last over nothing", C(11), {C(2), C(3), C(4)}, {}, false},
      {"leading the trump 11", H(11), {}, {}, true},
      {"leading the trump 11 with identical 11s still out", H(11), {}, {H(11)}, true},
      {"leading the trump 10, all four 11s gone or held", H(10), {}, fourAces, true},
      {"leading the trump 10, one 11 still out", H(10), {}, threeAces, false},
      {"trump 10 second, all 11s gone or held", H(10), {C(4)}, fourAces, true},
      {"trump 10 third, all 11s gone or held", H(10), {C(4), H(3)}, fourAces, true},
      {"trump 10 third, another trump 10 on the table", H(10), {C(4), H(10)}, fourAces, false},
      {"trump 10 second, the missing 11 lies on the table", H(10), {H(11)}, threeAces, false},
      {"last with the trump 2 on a trick without trump", H(2), {C(11), C(10), S(11)}, {}, true},
      {"last with the trump 4 when a trump 4 lies on the table", H(4), {C(11), H(4), S(11)}, {}, false},
      {"last with the trump 4 above the table's trumps 3 and 2", H(4), {H(3), C(11), H(2)}, {}, true},
      {"last with the trump 4 below a table trump 10", H(4), {C(11), H(10), C(2)}, {}, false},
      {"second with the trump 2 on a trick without trump is not last", H(2), {C(11)}, {}, false},
      {"third with the trump 2 on a trick without trump is not last", H(2), {C(11), S(3)}, {}, false},
  };
  for (const SlamCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Throw_IsSlam(c.card, c.table, c.goneOrHeld, trump), c.slam);
  }
}

TEST(ThrowIsSlam, GivenATrump4_ThenEveryCopyOfEachHigherValueMustBeAccountedFor) {
  std::vector<Card> gone = {H(11), H(11), H(11), H(11), H(10), H(10), H(10)};
  EXPECT_FALSE(Throw_IsSlam(H(4), {}, gone, Suit::Hearts));
  // The fourth trump 10 flips the result: with three gone, one could still beat the 4.
  gone.push_back(H(10));
  EXPECT_TRUE(Throw_IsSlam(H(4), {}, gone, Suit::Hearts));
  const std::vector<Card> diamondLed = {D(3)}, equalOnTable = {D(3), H(4)};
  EXPECT_TRUE(Throw_IsSlam(H(4), diamondLed, gone, Suit::Hearts));
  EXPECT_FALSE(Throw_IsSlam(H(4), equalOnTable, gone, Suit::Hearts));
}

}  // namespace
}  // namespace fs
