/*
 * Checks the dealing rules on their own, without a table: cards are plain ids 0 to 79 and every
 * random draw comes from a seeded generator. Some tests assert properties over many seeds, such as
 * a full deck and the cards stacked for the human. Others rebuild the deal with a second generator
 * of the same seed, so the order and number of draws are pinned along with the cards. Changing
 * when Deal_Build draws breaks those tests even if its hands stay fair. Seat 1, the human, is
 * index 0 of the hands.
 */
#include "table/rules/deal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <numeric>
#include <set>
#include <vector>

#include "common/card.h"

namespace fs {
namespace {

// An id is a position in the standard deck, so copies of one card have different ids but compare
// equal as cards.
Card CardOf(int id) { return Deck_Standard()[id]; }

int CountOf(const std::vector<int>& ids, Suit s, int value) {
  return int(std::count_if(ids.begin(), ids.end(), [&](int id) {
    return CardOf(id).suit == s && CardOf(id).value == value;
  }));
}

// The clamp to the list's size lets a short hand compare unequal instead of being read past its
// end.
std::vector<int> Prefix(const std::vector<int>& ids, size_t n) {
  return std::vector<int>(ids.begin(), ids.begin() + std::min(n, ids.size()));
}

TEST(DealStackLevel, GivenEachStoredMode_ThenAcesGivenToTheHuman) {
  struct Case { int mode; int level; };
  // Modes 0, 4, 7 and -1 stand for everything outside 1..3 and share Normal's level. The level
  // counts only the aces from the pool; at levels above 0 the run adds one more.
  const Case cases[] = {{1, 4}, {2, 2}, {3, 0}, {0, 2}, {4, 2}, {7, 2}, {-1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(Deal_StackLevel(c.mode), c.level);
  }
}

TEST(DealMix, GivenListsOfZeroOrOneId_ThenOrderIsKept) {
  Rng rng(5);
  std::vector<int> empty;
  Deal_Mix(empty, rng);
  EXPECT_TRUE(empty.empty());
  std::vector<int> one = {42};
  Deal_Mix(one, rng);
  EXPECT_EQ(one, std::vector<int>{42});
}

TEST(DealMix, GivenThreeIds_WhenMixedManyTimes_ThenEveryOrderIsAboutEquallyLikely) {
  Rng rng(11);
  std::map<std::vector<int>, int> seen;
  const int runs = 60000;
  for (int r = 0; r < runs; ++r) {
    std::vector<int> ids = {0, 1, 2};
    Deal_Mix(ids, rng);
    ++seen[ids];
  }
  // An order that never came up has no entry in the map, so the count of entries must be checked
  // before the frequencies.
  ASSERT_EQ(seen.size(), 6u);
  // Each order is expected 10000 times, give or take 1000. Chance alone strays by about 90, so
  // only a biased shuffle leaves this range.
  for (const auto& [order, n] : seen) EXPECT_NEAR(n, runs / 6, runs / 60);
}

class DealEveryMode : public ::testing::TestWithParam<int> {};

TEST_P(DealEveryMode, GivenManySeeds_ThenTheWholeDeckIsDealtTwentyPerSeat) {
  // The same output serves all seeds, so cards left over from the previous deal would show as a
  // hand of more than 20.
  DealHands out;
  for (uint64_t seed = 1; seed <= 300; ++seed) {
    Rng rng(seed);
    Deal_Build(GetParam(), rng, out);
    SCOPED_TRACE(seed);
    std::vector<int> all;
    for (const auto& hand : out.hands) {
      ASSERT_EQ(hand.size(), 20u);
      all.insert(all.end(), hand.begin(), hand.end());
    }
    std::sort(all.begin(), all.end());
    std::vector<int> deck(kDeckSize);
    std::iota(deck.begin(), deck.end(), 0);
    ASSERT_EQ(all, deck);  // every card object exactly once
    for (Suit s : kSuitsInDeckOrder)
      for (int v : kValuesHighToLow) ASSERT_EQ(CountOf(all, s, v), 4);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, DealEveryMode, ::testing::Values(0, 1, 2, 3, 7));

TEST(DealBuild, GivenHard_ThenNoDrawBeforeThePileShuffleAndAllTwentyComeFromThePile) {
  for (uint64_t seed : {1ull, 2ull, 99ull, 123456789ull}) {
    SCOPED_TRACE(seed);
    Rng dealRng(seed), twin(seed);
    DealHands out;
    Deal_Build(3, dealRng, out);

    std::vector<int> pile(kDeckSize);
    std::iota(pile.begin(), pile.end(), 0);  // the four suits in scene order
    Deal_Mix(pile, twin);
    // With nothing given, each seat takes a block of 20 in turn: index 1 gets pile positions 20 to
    // 39.
    for (int s = 0; s < 4; ++s)
      EXPECT_EQ(out.hands[s], std::vector<int>(pile.begin() + 20 * s, pile.begin() + 20 * (s + 1)));
    // Equal next numbers show that the deal drew exactly as often as one shuffle, with no extra
    // draw at its end.
    EXPECT_EQ(dealRng.Next(), twin.Next());
  }
}

// Replays the stacking with a twin generator and named ids: pool shuffle, run suit, pair choice,
// then the pile shuffle of everything not given, in the pile's build order.
struct Expected {
  // The stacked cards in the order they are given, which is also how the human's hand begins.
  std::vector<int> given;
  std::array<std::vector<int>, 4> hands;
};

Expected ExpectedDeal(int mod, Rng& twin) {
  Expected e;
  // A suit fills 20 ids as four copies of the same five values, so its aces sit at offsets 0, 5,
  // 10 and 15. The pool takes the first two of them.
  std::vector<int> pool = {0, 5, 20, 25, 40, 45, 60, 65};  // two aces per suit, first in scene order
  Deal_Mix(pool, twin);
  e.given.assign(pool.begin(), pool.begin() + mod);
  // The upper bound of Range is exclusive: 1 to 4 is drawn, giving suit 0 to 3.
  const int runSuit = twin.Range(1, 5) - 1;                  // 0 Clubs .. 3 Hearts
  const int base = runSuit * 20;
  // The run's ace is the copy at offset 10, because those at 0 and 5 belong to the pool. A
  // Diamonds run is 50, 41, 42, 43, 44.
  e.given.insert(e.given.end(), {base + 10, base + 1, base + 2, base + 3, base + 4});  // 11 10 4 3 2
  // A Diamonds run has already used 44, so the next copy, 49, is given instead.
  e.given.push_back(runSuit == 2 ? 49 : 44);                 // a Diamonds 2 not already taken
  if (mod == 4) {
    const bool clubsAndDiamonds = twin.Range(1, 3) == 1;
    auto fourThenThree = [&](int suit) {
      // The run used the suit's first 4 and 3, at offsets 2 and 3, so the pair then takes the
      // second copies at 7 and 8.
      const bool runTook = suit == runSuit;
      const int b = suit * 20;
      e.given.push_back(runTook ? b + 7 : b + 2);
      e.given.push_back(runTook ? b + 8 : b + 3);
    };
    if (clubsAndDiamonds) { fourThenThree(0); fourThenThree(2); }
    else { fourThenThree(3); fourThenThree(1); }
  }
  std::set<int> given(e.given.begin(), e.given.end());
  // The pool aces not given go in first, in their shuffled order, and the other ids follow in
  // ascending order. The shuffle's result depends on this starting order.
  std::vector<int> pile(pool.begin() + mod, pool.end());
  for (int id = 0; id < kDeckSize; ++id)
    if (!given.count(id) && std::find(pile.begin(), pile.end(), id) == pile.end()) pile.push_back(id);
  Deal_Mix(pile, twin);
  size_t top = 0;
  // The human's hand is topped up first: 12 pile cards after 8 given ones, or 6 after 14. The
  // other seats then take 20 each.
  e.hands[0] = e.given;
  for (auto& hand : e.hands)
    while (hand.size() < 20) hand.push_back(pile[top++]);
  return e;
}

TEST(DealBuild, GivenEasyOrNormal_ThenDrawsComeInOrderPoolRunPairsPile) {
  for (int mode : {1, 2}) {
    for (uint64_t seed = 1; seed <= 40; ++seed) {
      SCOPED_TRACE(::testing::Message() << "mode " << mode << " seed " << seed);
      Rng dealRng(seed), twin(seed);
      DealHands out;
      Deal_Build(mode, dealRng, out);
      const Expected e = ExpectedDeal(Deal_StackLevel(mode), twin);
      // Comparing the given cards first tells a fault in the stacking from one in the pile.
      ASSERT_EQ(Prefix(out.hands[0], e.given.size()), e.given);
      for (int s = 0; s < 4; ++s) ASSERT_EQ(out.hands[s], e.hands[s]);
    }
  }
}

TEST(DealBuild, GivenNormal_ThenTwoPoolAcesAFullRunAndADiamonds2ComeFirst) {
  bool sawDiamondsRun = false;
  DealHands out;
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE(seed);
    Rng rng(seed);
    Deal_Build(2, rng, out);
    const std::vector<int> given = Prefix(out.hands[0], 8);
    EXPECT_EQ(CardOf(given[0]).value, 11);
    EXPECT_EQ(CardOf(given[1]).value, 11);
    const Suit run = CardOf(given[2]).suit;
    const int runValues[] = {11, 10, 4, 3, 2};
    for (int k = 0; k < 5; ++k) {
      EXPECT_EQ(CardOf(given[2 + k]).suit, run);
      EXPECT_EQ(CardOf(given[2 + k]).value, runValues[k]);
    }
    EXPECT_EQ(CardOf(given[7]), (Card{Suit::Diamonds, 2}));
    int aces = 0;
    for (int id : out.hands[0]) aces += CardOf(id).value == 11;
    // Two aces come from the pool and one from the run; the top-up can only add more.
    EXPECT_GE(aces, 3);
    if (run == Suit::Diamonds) {
      sawDiamondsRun = true;
      EXPECT_GE(CountOf(out.hands[0], Suit::Diamonds, 2), 2);
    }
  }
  // Without a Diamonds run among the seeds, the check for two Diamonds 2s would never have been
  // made.
  EXPECT_TRUE(sawDiamondsRun);
}

TEST(DealBuild, GivenEasy_ThenFourteenCardsGivenWithOneOfTheTwoPairSets) {
  bool sawClubsDiamonds = false, sawHeartsSpades = false;
  DealHands out;
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE(seed);
    Rng rng(seed);
    Deal_Build(1, rng, out);
    const std::vector<int> given = Prefix(out.hands[0], 14);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(CardOf(given[k]).value, 11);
    EXPECT_EQ(CardOf(given[9]), (Card{Suit::Diamonds, 2}));
    // Positions 0 to 3 hold the pool aces, 4 to 8 the run, 9 the Diamonds 2 and 10 to 13 the
    // pairs. Comparing cards, not ids, accepts whichever copies were given.
    const Card pairs[4] = {CardOf(given[10]), CardOf(given[11]), CardOf(given[12]), CardOf(given[13])};
    const Card clubsDiamonds[4] = {{Suit::Clubs, 4}, {Suit::Clubs, 3}, {Suit::Diamonds, 4}, {Suit::Diamonds, 3}};
    const Card heartsSpades[4] = {{Suit::Hearts, 4}, {Suit::Hearts, 3}, {Suit::Spades, 4}, {Suit::Spades, 3}};
    const bool cd = std::equal(pairs, pairs + 4, clubsDiamonds);
    const bool hs = std::equal(pairs, pairs + 4, heartsSpades);
    EXPECT_TRUE(cd || hs);
    sawClubsDiamonds |= cd;
    sawHeartsSpades |= hs;
  }
  EXPECT_TRUE(sawClubsDiamonds);
  EXPECT_TRUE(sawHeartsSpades);
}

TEST(DealBuild, GivenAModeOutsideOneToThree_ThenItDealsExactlyLikeNormal) {
  for (int mode : {0, 7}) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
      SCOPED_TRACE(::testing::Message() << "mode " << mode << " seed " << seed);
      Rng a(seed), b(seed);
      DealHands odd, normal;
      Deal_Build(mode, a, odd);
      Deal_Build(2, b, normal);
      EXPECT_EQ(odd.hands, normal.hands);
    }
  }
}

TEST(DealBuild, GivenPoolAcesNotGiven_ThenTheyReachEverySeatIncludingTheHumanTopUp) {
  // The run's ace is not in this set, so it cannot count as a pool ace that came through the pile.
  const std::set<int> poolAces = {0, 5, 20, 25, 40, 45, 60, 65};
  std::array<bool, 4> reached{};
  DealHands out;
  for (uint64_t seed = 1; seed <= 300; ++seed) {
    Rng rng(seed);
    Deal_Build(2, rng, out);
    for (int s = 0; s < 4; ++s) {
      const size_t from = s == 0 ? 8 : 0;  // the human's top-up starts after the 8 given cards
      for (size_t i = from; i < out.hands[s].size(); ++i)
        if (poolAces.count(out.hands[s][i])) reached[s] = true;
    }
  }
  for (int s = 0; s < 4; ++s) EXPECT_TRUE(reached[s]) << "seat " << s + 1;
}

TEST(DealBuild, GivenTheSameOutputReused_ThenItsVectorsKeepTheirStorage) {
  DealHands out;
  Rng rng(3);
  Deal_Build(1, rng, out);
  // The first deal may allocate. From then on an unchanged data pointer shows that each hand was
  // refilled in place, whatever the mode.
  std::array<const int*, 4> before{};
  for (int s = 0; s < 4; ++s) before[s] = out.hands[s].data();
  for (int mode : {1, 2, 3}) Deal_Build(mode, rng, out);
  for (int s = 0; s < 4; ++s) EXPECT_EQ(out.hands[s].data(), before[s]);
}

}  // namespace
}  // namespace fs
