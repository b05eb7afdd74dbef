// The table scene on the hand-driven clock: a new match deals 80 cards, the human's hand is sorted
// into its rows, and the dealer moves on with every next deal and redeal.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "match/rules/match_rules.h"
#include "table/player1.h"
#include "table_fixture.h"

namespace fs {
namespace {

using test::kFrame;
using test::Table;
using test::TableOptions;

// Every card is in exactly one hand list; nothing is left in the pile.
void ExpectDeckConserved(CardManager& cm, bool rowsLaidOut) {
  std::set<uint32_t> seen;
  std::map<std::pair<int, int>, int> kinds;
  auto count = [&](const CardList& list) {
    for (eng::ObjectId o : list) {
      EXPECT_TRUE(seen.insert(o.index).second) << "a card in two lists";
      Card c = cm.CardOf(o);
      ++kinds[{int(c.suit), int(c.value)}];
    }
  };
  if (rowsLaidOut) {
    EXPECT_TRUE(cm.player1Lst.empty());
    EXPECT_EQ(cm.player1TopLst.size(), 7u);
    EXPECT_EQ(cm.player1MiddleLst.size(), 7u);
    EXPECT_EQ(cm.player1BottomLst.size(), 6u);
    count(cm.player1TopLst);
    count(cm.player1MiddleLst);
    count(cm.player1BottomLst);
  } else {
    EXPECT_EQ(cm.player1Lst.size(), 20u);
    count(cm.player1Lst);
  }
  for (int seat = 2; seat <= 4; ++seat) {
    EXPECT_EQ(cm.Hand(seat).size(), 20u);
    count(cm.Hand(seat));
  }
  EXPECT_TRUE(cm.CardLst.empty());
  EXPECT_EQ(seen.size(), 80u);
  EXPECT_EQ(kinds.size(), 20u);
  for (const auto& [kind, n] : kinds) EXPECT_EQ(n, 4);
}

TEST(DealScene, GivenANewMatch_ThenEachSeatHolds20AndTheHumansRowsAreSortedAfterTheLayout) {
  Table t(TableOptions{.seed = 7});
  ASSERT_TRUE(t.StartMatch());  // the start panel's press deals the match's first deal at once
  EXPECT_EQ(t.game().distributor, 4);
  EXPECT_EQ(t.game().tenderOrder, 1);
  EXPECT_EQ(t.game().order, 4);
  ExpectDeckConserved(t.cm(), /*rowsLaidOut=*/false);

  t.Run(1.0f);  // fixed step: sort; next frame: the rows; 0.6 s at most for the flights
  ExpectDeckConserved(t.cm(), /*rowsLaidOut=*/true);

  // Rows read as one sorted hand: Spades, Hearts, Clubs, Diamonds, each from high to low.
  std::vector<Card> hand;
  for (const CardList* row : {&t.cm().player1TopLst, &t.cm().player1MiddleLst, &t.cm().player1BottomLst})
    for (eng::ObjectId o : *row) hand.push_back(t.cm().CardOf(o));
  auto rank = [](Suit s) {
    switch (s) {
      case Suit::Spades: return 0;
      case Suit::Hearts: return 1;
      case Suit::Clubs: return 2;
      case Suit::Diamonds: return 3;
    }
    return 4;
  };
  for (size_t i = 1; i < hand.size(); ++i) {
    bool ordered = rank(hand[i - 1].suit) < rank(hand[i].suit) ||
                   (hand[i - 1].suit == hand[i].suit && hand[i - 1].value >= hand[i].value);
    EXPECT_TRUE(ordered) << "card " << i;
  }

  // Face up at their way-points, tilted like them; the computer cards hidden at their seats.
  eng::World& w = t.app.world();
  WayPoints& wp = *WayPoints::wayPoints;
  for (size_t i = 0; i < 7; ++i) {
    eng::ObjectId card = t.cm().player1TopLst[i];
    eng::Vec3 at = w.Position(wp.wpTop[6][i]);
    EXPECT_NEAR(w.Position(card).x, at.x, 1e-4f);
    EXPECT_NEAR(w.Position(card).y, at.y, 1e-4f);
    EXPECT_EQ(w.LocalRotation(card).y, 0.0f);
    EXPECT_EQ(w.LocalRotation(card).z, w.LocalRotation(wp.wpTop[6][i]).z);
  }
  for (int seat = 2; seat <= 4; ++seat)
    for (eng::ObjectId card : t.cm().Hand(seat)) EXPECT_EQ(w.LocalScale(card), (eng::Vec3{0, 0, 0}));
}

TEST(DealScene, GivenManySeeds_ThenEveryDealConservesTheDeck) {
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // Modes 0..3: Normal's stacking for 0 (the start panel shows Easy and keeps the stored 0),
    // Easy, Normal, Hard; gold enough for Hard's stake.
    int mode = int(seed % 4);
    Table t(TableOptions{.seed = seed, .gameMode = mode, .before = [](eng::KvStore& s) {
                           s.SetInt("goldCount", 100000);
                         }});
    ASSERT_TRUE(t.StartMatch());
    EXPECT_EQ(t.store().GetInt("gameMode"), mode);
    t.Run(1.0f);
    ExpectDeckConserved(t.cm(), true);
  }
}

// The next deal comes from the result panel's continue at the end of a deal played through;
// the redeal is the redeal button's handler.
TEST(DealScene, GivenNextDealsAndRedeals_ThenTheDealerRotatesAndTheFirstBidderFollows) {
  Table t(TableOptions{.seed = 3});
  ASSERT_TRUE(t.StartMatch());
  t.Run(1.0f);
  struct Expect {
    bool redeal;
    int dealer, firstBidder;
  };
  const Expect cases[] = {{false, 1, 2}, {false, 2, 3}, {true, 3, 4}, {false, 4, 1}, {true, 1, 2}};
  for (const Expect& e : cases) {
    SCOPED_TRACE(std::string(e.redeal ? "redeal" : "next deal") + " to dealer " + std::to_string(e.dealer));
    if (e.redeal) {
      t.game().ReDistributionAgain();
    } else {
      int dealt = t.game().DealsStarted();
      ASSERT_TRUE(t.ToDealEnd());
      ASSERT_TRUE(t.RunUntil([&] { return t.game().DealsStarted() > dealt; }, 5.0f));
    }
    EXPECT_EQ(t.game().distributor, e.dealer);
    EXPECT_EQ(t.game().order, e.dealer);
    EXPECT_EQ(t.game().tenderOrder, e.firstBidder);
    t.Run(1.0f);
    ExpectDeckConserved(t.cm(), true);
  }
}

// A redeal while the hand is being laid out: before the fixed step that sorts it, in the frame
// whose fixed step has sorted it (the split into rows waits for the next frame), and while the
// cards fly to their places.
TEST(DealScene, GivenARedealDuringTheLayout_ThenNoStepOfTheOldDealActsOnTheNewOne) {
  enum class Moment { BeforeTheSort, SortedNotSplit, CardsFlying };
  const std::pair<const char*, Moment> cases[] = {{"before the sort", Moment::BeforeTheSort},
                                                  {"sorted, not yet split", Moment::SortedNotSplit},
                                                  {"cards flying", Moment::CardsFlying}};
  for (const auto& [name, moment] : cases) {
    SCOPED_TRACE(name);
    Table t(TableOptions{.seed = 11});
    ASSERT_TRUE(t.StartMatch());
    Player1& hand = *Player1::player1;
    ASSERT_TRUE(hand.order);  // the deal asks the next fixed step for the layout
    if (moment != Moment::BeforeTheSort) {
      ASSERT_TRUE(t.RunUntil([&] { return !hand.order; }, 1.0f));
      ASSERT_TRUE(t.cm().player1TopLst.empty());  // the split comes one frame after the sort
      ASSERT_EQ(t.cm().player1Lst.size(), 20u);
    }
    if (moment == Moment::CardsFlying) {
      t.Frame();
      ASSERT_EQ(t.cm().player1TopLst.size(), 7u);
      t.Run(0.05f);
      ASSERT_GT(t.app.tweens().ActiveCount(), 0);
    }
    int dealt = t.game().DealsStarted();
    t.game().ReDistributionAgain();
    ASSERT_EQ(t.game().DealsStarted(), dealt + 1);
    EXPECT_TRUE(hand.order);
    EXPECT_TRUE(t.cm().player1TopLst.empty());
    t.Run(1.0f);
    ExpectDeckConserved(t.cm(), true);
  }
}

TEST(DealScene, GivenAResetInTheMiddleOfADeal_ThenEveryCardIsBackAtTheDeckSpotBackUp) {
  Table t(TableOptions{.seed = 5});
  ASSERT_TRUE(t.StartMatch());
  t.Run(1.0f);
  CardManagerReset::cardManagerReset->ResetIt();
  eng::World& w = t.app.world();
  eng::Vec3 spot = w.Position(t.cm().wpStones);
  for (eng::ObjectId card : t.cm().AllCards()) {
    EXPECT_EQ(w.Position(card), spot);
    EXPECT_EQ(w.LocalRotation(card), (eng::Vec3{0, 180, 0}));
    EXPECT_EQ(w.LocalScale(card), (eng::Vec3{0.2f, 0.18f, 1}));
  }
  EXPECT_TRUE(t.cm().player1TopLst.empty());
  EXPECT_TRUE(t.cm().Hand(3).empty());
}

TEST(DealScene, GivenAStakeLeftInAnUnfinishedMatch_ThenTheTableStartRefundsItAndTheStartPressTakesTheNewStake) {
  Table t(TableOptions{.before = [](eng::KvStore& s) {
    s.SetInt("goldCount", 750);
    s.SetInt("returnTheGold", 250);
    s.SetInt("betAmount", 50);
  }});
  t.Frame();
  // 250 back as the table starts, before any stake is taken.
  EXPECT_EQ(t.store().GetInt("goldCount"), 1000);
  EXPECT_EQ(t.store().GetInt("returnTheGold"), 0);
  // The start press takes the stake of 50 and remembers it.
  ASSERT_TRUE(t.StartMatch());
  EXPECT_EQ(t.store().GetInt("goldCount"), 950);
  EXPECT_EQ(t.store().GetInt("returnTheGold"), 50);
}

}  // namespace
}  // namespace fs
