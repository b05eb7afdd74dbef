/*
 * Checks how a hand is ordered for display and how it is cut into rows, with cards given as ids
 * into the standard deck. Hand_SortForRows rearranges the id vector in place, and Hand_SplitRows
 * then cuts an ordered vector into top, middle and bottom without reordering it. Within a suit the
 * same value returns every fifth id, so expected ids can tell copies of one card apart.
 */
#include "table/rules/hand_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "common/card.h"
#include "common/random.h"
#include "table/rules/deal.h"

namespace fs {
namespace {

Card CardOf(int id) { return Deck_Standard()[id]; }

int SuitRank(Suit s) {
  switch (s) {
    case Suit::Spades: return 0;
    case Suit::Hearts: return 1;
    case Suit::Clubs: return 2;
    case Suit::Diamonds: return 3;
  }
  return 4;
}

TEST(HandSort, GivenDealtHands_ThenSuitsGoSpadesHeartsClubsDiamondsEachHighToLow) {
  DealHands deal;
  for (uint64_t seed = 1; seed <= 50; ++seed) {
    Rng rng(seed);
    Deal_Build(int(seed % 4), rng, deal);
    std::vector<int> hand = deal.hands[0];
    Hand_SortForRows(hand);
    SCOPED_TRACE(seed);
    std::vector<int> a = hand, b = deal.hands[0];
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    // Without this check, a sort that dropped or doubled a card could still pass the order checks
    // below.
    ASSERT_EQ(a, b);
    for (size_t i = 1; i < hand.size(); ++i) {
      const Card prev = CardOf(hand[i - 1]), cur = CardOf(hand[i]);
      ASSERT_LE(SuitRank(prev.suit), SuitRank(cur.suit));
      if (prev.suit == cur.suit) {
        ASSERT_GE(prev.value, cur.value);
      }
    }
  }
}

// Copies of a card come out last dealt first, not by id: 25 before 20 becomes 20, 25, while 61
// before 66 becomes 66, 61.
TEST(HandSort, GivenTwoSpades11_ThenTheyLeadTheHandInReverseOfDealtOrder) {
  // Spades 11 are ids 20, 25, 30, 35; Hearts 10 are ids 61, 66, 71, 76.
  std::vector<int> hand = {61, 25, 2, 66, 20, 44};
  Hand_SortForRows(hand);
  EXPECT_EQ(hand, (std::vector<int>{20, 25, 66, 61, 2, 44}));
}

TEST(HandSort, GivenNoHearts_ThenSpadesAreFollowedDirectlyByClubs) {
  std::vector<int> hand = {44, 3, 21, 40, 0, 24};  // D2 C3 S10 D11 C11 S2
  Hand_SortForRows(hand);
  EXPECT_EQ(hand, (std::vector<int>{21, 24, 0, 3, 40, 44}));
}

TEST(HandRows, GivenTwentySortedCards_ThenRowsTakeSevenSevenAndSixInOrder) {
  std::vector<int> sorted(20);
  // Descending ids would expose a split that sorts again: top must get 79 to 73, middle 72 to 66,
  // bottom 65 to 60.
  for (int i = 0; i < 20; ++i) sorted[i] = 79 - i;
  const HandRows rows = Hand_SplitRows(sorted);
  EXPECT_EQ(rows.top, std::vector<int>(sorted.begin(), sorted.begin() + 7));
  EXPECT_EQ(rows.middle, std::vector<int>(sorted.begin() + 7, sorted.begin() + 14));
  EXPECT_EQ(rows.bottom, std::vector<int>(sorted.begin() + 14, sorted.end()));
}

TEST(HandRows, GivenSevenOrMoreSpades_ThenTheTopRowIsAllSpadesAndASuitMayRunOn) {
  // Eight Spades (ids 20..27) and twelve others.
  std::vector<int> hand = {60, 61, 62, 63, 64, 65, 0, 1, 2, 3, 40, 41};
  for (int id = 20; id < 28; ++id) hand.push_back(id);
  // The Spade 2, id 24, sorts eighth; with six Hearts it fills the middle row, leaving four Clubs
  // and two Diamonds.
  Hand_SortForRows(hand);
  const HandRows rows = Hand_SplitRows(hand);
  ASSERT_EQ(rows.top.size(), 7u);
  for (int id : rows.top) EXPECT_EQ(CardOf(id).suit, Suit::Spades);
  EXPECT_EQ(CardOf(rows.middle.front()).suit, Suit::Spades);  // the eighth Spade opens the middle row
  EXPECT_EQ(rows.middle.size(), 7u);
  EXPECT_EQ(rows.bottom.size(), 6u);
}

TEST(HandRows, GivenAShortHand_ThenRowsFillInOrderAsFarAsItGoes) {
  const std::vector<int> sorted = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  const HandRows rows = Hand_SplitRows(sorted);
  EXPECT_EQ(rows.top, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(rows.middle, (std::vector<int>{8, 9}));
  EXPECT_TRUE(rows.bottom.empty());
}

}  // namespace
}  // namespace fs
