/*
 * Tests CardChoice_Find, which returns an index into a hand, in three ways: fixed situations with
 * a known answer, a comparison with a second implementation on random cards, and whole deals
 * played out with Play_IsLegal judging each pick. The table vector is in order of play, so its
 * front card sets the led suit and its size tells the seat: empty means leading, three cards means
 * last. The generators start from fixed seeds, so a failing round or deal can be run again.
 */
#include "auction/rules/card_choice.h"

#include <gtest/gtest.h>

#include "tests/support/cards.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "common/random.h"
#include "table/rules/deal.h"
#include "table/rules/legality.h"

namespace fs {
namespace {

using test::C;
using test::D;
using test::H;
using test::S;

// One situation. The answer is a position and not a card, so a hand with two equal cards also pins
// down which copy is taken.
struct ChoiceCase {
  const char* name;
  Suit trump;
  std::vector<Card> table;
  std::vector<Card> hand;
  int expected;  // index into hand
};

// Ties depend on the direction of the search: a lowest card is the earliest of its equals, a
// highest card the latest. So C(3), C(10), C(3) gives 0 when the lowest club is wanted, while
// H(11), H(3), H(11) gives 2 when the highest trump is.
TEST(CardChoice, GivenEachSituation_ThenTheDecisionTableCardIsChosen) {
  const ChoiceCase cases[] = {
      // Leading.
      {"lead with only trumps: the highest trump", Suit::Hearts, {}, {H(3), H(11), H(2)}, 1},
      {"lead with only trumps, two equal highest: the later one", Suit::Hearts, {}, {H(11), H(3), H(11)}, 2},
      {"lead: highest non-trump, even when a trump ace is held", Suit::Hearts, {}, {H(11), C(4), S(10), D(2)}, 2},
      {"lead: ace of Clubs dealt before ace of Hearts, Spades trump: the Hearts ace", Suit::Spades, {},
       {C(11), D(4), H(11), S(11)}, 2},
      // Last seat.
      {"last, trump led, no trump held: lowest card, earliest of equals", Suit::Hearts, {H(10), H(2), H(4)},
       {C(10), S(3), D(3), C(11)}, 1},
      {"last, trump led: cheapest trump above the table's 10", Suit::Hearts, {H(10), C(2), H(4)},
       {H(2), H(11), H(3), H(11)}, 1},
      {"last, trump led, cannot beat: lowest trump", Suit::Hearts, {H(11), H(2), H(4)}, {H(10), C(2), H(3)}, 2},
      {"last, Clubs led with a trump on the table: lowest club", Suit::Hearts, {C(11), C(4), H(2)},
       {C(10), C(3), S(2)}, 1},
      {"last, Clubs led, beatable 4: the cheapest beating club", Suit::Hearts, {C(4), D(2), S(3)},
       {C(11), C(10), C(3)}, 1},
      {"last, Clubs led, cannot beat: lowest club", Suit::Hearts, {C(11), C(4), S(3)}, {C(10), C(3), D(2)}, 1},
      {"last, void, no trump held: lowest card", Suit::Hearts, {C(11), C(4), S(3)}, {S(10), D(4), S(4)}, 1},
      {"last, void, no trump on table: lowest trump even with a higher one", Suit::Hearts, {C(11), C(4), S(3)},
       {H(11), H(3), D(2)}, 1},
      {"last, void, table trump 3: cheapest trump above it", Suit::Hearts, {C(11), H(3), S(3)},
       {H(2), H(11), H(4), D(2)}, 2},
      {"last, void, table trump 11: lowest trump", Suit::Hearts, {C(11), H(11), S(3)}, {H(10), H(2), D(2)}, 1},
      // Second or third seat.
      {"second, trump led, cannot beat: lowest trump", Suit::Hearts, {H(11)}, {H(10), H(4), C(2)}, 1},
      {"third, trump led: cheapest trump above the table's 4", Suit::Hearts, {H(2), H(4)},
       {H(11), H(10), S(2)}, 1},
      {"second, Clubs led, beatable 4: the highest club", Suit::Hearts, {C(4)}, {C(10), C(11), S(2)}, 1},
      {"third, Clubs led, beatable 4, two highest clubs equal: the later one", Suit::Hearts, {C(4), S(2)},
       {C(11), C(3), C(11)}, 2},
      {"third, Clubs led with a trump on the table: lowest club", Suit::Hearts, {C(4), H(2)},
       {C(11), C(3), C(10)}, 1},
      {"second, Clubs led, cannot beat: lowest club, earliest of equals", Suit::Hearts, {C(11)},
       {C(3), C(10), C(3)}, 0},
      {"second, void, no trump held: lowest card, earliest of equals", Suit::Hearts, {C(11)},
       {S(10), D(2), S(2)}, 1},
      {"second, void, no trump on table: lowest trump", Suit::Hearts, {C(11)}, {H(11), D(2), H(4)}, 2},
      {"third, void, table trump 3: cheapest trump above it", Suit::Hearts, {C(11), H(3)}, {H(2), H(10), H(4)},
       2},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CardChoice_Find(c.hand, c.table, c.trump), c.expected);
  }
}

// The result -1 stands for no card, so a caller has to test for it before using the result as an
// index.
TEST(CardChoice, GivenAnEmptyHand_ThenNoCardIsChosen) {
  EXPECT_EQ(CardChoice_Find({}, {}, Suit::Hearts), -1);
}

// A plain model of the decision table: a stable ascending sort of the hand for the lowest card
// of a kind, and that sort reversed for the highest.
int ModelChoice(const std::vector<Card>& hand, const std::vector<Card>& table, Suit trump) {
  std::vector<int> order(hand.size());
  for (size_t i = 0; i < hand.size(); ++i) order[i] = int(i);
  // Stability carries the tie rule. For values 11, 3, 11 the order is 1, 0, 2 and its reverse 2,
  // 0, 1, so the lowest search meets the earliest equal card first and the highest search the
  // latest.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return hand[a].value < hand[b].value; });
  std::vector<int> reversed(order.rbegin(), order.rend());
  // Returns a hand index, or -1 when nothing fits. The code below also uses the -1 to ask whether
  // the hand holds a suit at all.
  auto lowest = [&](auto fits) {
    for (int i : order)
      if (fits(hand[i])) return i;
    return -1;
  };
  auto highest = [&](auto fits) {
    for (int i : reversed)
      if (fits(hand[i])) return i;
    return -1;
  };
  auto any = [](Card) { return true; };
  auto of = [](Suit s) { return [s](Card c) { return c.suit == s; }; };
  // The comparison is strict: a card equal to the one on the table does not count as beating it.
  auto ofAbove = [](Suit s, int m) { return [s, m](Card c) { return c.suit == s && c.value > m; }; };
  auto tableHas = [&](Suit s) {
    return std::any_of(table.begin(), table.end(), [s](Card c) { return c.suit == s; });
  };
  // Highest value of the suit on the table. front() needs at least one such card, so this may be
  // called only for the led suit or after a trump is known to lie there.
  auto m = [&](Suit s) {
    std::vector<int> names;
    for (Card c : table)
      if (c.suit == s) names.push_back(c.value);
    std::sort(names.begin(), names.end());
    std::reverse(names.begin(), names.end());
    return names.front();
  };
  auto trumpRule = [&]() {  // trump led, or void in the led suit with a trump on the table
    if (lowest(of(trump)) < 0) return lowest(any);
    // With a 3 as the table's best trump and trumps 2, 11, 4 in hand, this finds the 4. Against an
    // 11 it finds nothing, and the lowest trump goes instead.
    const int beat = lowest(ofAbove(trump, m(trump)));
    return beat >= 0 ? beat : lowest(of(trump));
  };

  if (table.empty()) {
    // Trumps are held back when leading: from H(11), C(4), S(10), D(2) under Hearts the Spades 10
    // is led. The fallback applies when the hand is all trumps.
    const int i = highest([trump](Card c) { return c.suit != trump; });
    return i >= 0 ? i : highest(any);
  }
  const Suit led = table.front().suit;
  const bool last = table.size() == 3;
  // This has to come before the follow-suit branch, which would make the second and third seats
  // play their highest trump instead of the cheapest one that beats the table.
  if (led == trump) return trumpRule();
  if (lowest(of(led)) >= 0) {
    // A trump on the table already beats any card of the led suit, so a high card would be wasted.
    if (tableHas(trump)) return lowest(of(led));
    // The last seat knows what it must beat and wins as cheaply as it can. Earlier seats play
    // their highest, since others still follow.
    if (lowest(ofAbove(led, m(led))) >= 0) return last ? lowest(ofAbove(led, m(led))) : highest(of(led));
    return lowest(of(led));
  }
  if (lowest(of(trump)) < 0) return lowest(any);
  // Any trump wins here, so the lowest will do. The test also keeps trumpRule from asking for the
  // best trump on a table that has none.
  if (!tableHas(trump)) return lowest(of(trump));
  return trumpRule();
}

TEST(CardChoice, GivenRandomHandsAndTables_ThenTheChoiceMatchesTheSortedHandModel) {
  Rng rng(77);
  const auto& deck = Deck_Standard();
  for (int round = 0; round < 20000; ++round) {
    std::vector<int> ids(kDeckSize);
    for (int i = 0; i < kDeckSize; ++i) ids[i] = i;
    Deal_Mix(ids, rng);
    // The upper ends are excluded, giving hands of 1 to 20 cards and tables of 0 to 3.
    const int handSize = rng.Range(1, 21), tableSize = rng.Range(0, 4);
    std::vector<Card> hand, table;
    for (int i = 0; i < handSize; ++i) hand.push_back(deck[ids[i]]);
    // Taking ids from behind the hand's keeps one physical card from being in both places.
    for (int i = 0; i < tableSize; ++i) table.push_back(deck[ids[handSize + i]]);
    const Suit trump = kSuitsInDeckOrder[rng.Range(0, 4)];
    const int chosen = CardChoice_Find(hand, table, trump);
    const int expected = ModelChoice(hand, table, trump);
    if (chosen != expected) {
      std::string text;
      for (Card c : hand) text += Card_Text(c) + " ";
      text += "| table ";
      for (Card c : table) text += Card_Text(c) + " ";
      FAIL() << "round " << round << ": chose " << chosen << ", model " << expected << " for " << text
             << "trump " << Suit_Tag(trump);
    }
  }
}

// Plays many seeded deals with every seat on the computer rule and checks each choice against
// the rules the human is held to. Any illegal choice is reported with its situation.
TEST(CardChoice, GivenManyRandomDeals_ThenEveryChoiceIsALegalPlay) {
  DealHands deal;
  int choices = 0, illegal = 0;
  for (uint64_t seed = 1; seed <= 3000; ++seed) {
    Rng rng(seed);
    Deal_Build(1 + int(seed % 3), rng, deal);
    const Suit trump = kSuitsInDeckOrder[rng.Range(0, 4)];
    int leader = rng.Range(1, 5);

    std::array<std::vector<Card>, 4> hands;
    for (int s = 0; s < 4; ++s)
      for (int id : deal.hands[s]) hands[s].push_back(Deck_Standard()[id]);

    for (int trick = 0; trick < 20; ++trick) {
      std::vector<Card> table;
      int bestSeat = leader, bestIndex = 0;
      for (int k = 0; k < 4; ++k) {
        // Seats are numbered from 1 and wrap after 4: with leader 3 the order is 3, 4, 1, 2.
        const int seat = (leader - 1 + k) % 4 + 1;
        std::vector<Card>& hand = hands[seat - 1];
        const int pick = CardChoice_Find(hand, table, trump);
        // These stop the test before a bad index is used on the hand.
        ASSERT_GE(pick, 0);
        ASSERT_LT(pick, int(hand.size()));
        const Card card = hand[pick];
        ++choices;
        // Legality is judged before the card moves, while the hand still holds it and the table
        // shows what the seat saw.
        if (!Play_IsLegal(card, hand, table, trump)) {
          ++illegal;
          ADD_FAILURE() << "seed " << seed << " trick " << trick << " seat " << seat << " played "
                        << Card_Text(card) << " with trump " << Suit_Tag(trump);
        }
        hand.erase(hand.begin() + pick);
        table.push_back(card);
        // Track the winner so the next trick is led as in real play.
        const Card best = table[bestIndex];
        // An equal card does not beat, so the earlier of two identical cards keeps the trick. A
        // discard from a third suit cannot win either.
        const bool beats = (card.suit == best.suit && card.value > best.value) ||
                           (card.suit == trump && best.suit != trump);
        if (beats) {
          bestIndex = k;
          bestSeat = seat;
        }
      }
      leader = bestSeat;
    }
  }
  EXPECT_EQ(illegal, 0);
  // Each deal gives 20 tricks of 4 choices. The count proves that the deals were played to the
  // end.
  EXPECT_EQ(choices, 3000 * 80);
}

}  // namespace
}  // namespace fs
