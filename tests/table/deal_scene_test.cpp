// The table scene on the hand-driven clock: a new match deals 80 cards, the human's hand is sorted
// into its rows, and the dealer moves on with every next deal and redeal.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/app.h"
#include "engine/kv_store.h"
#include "match/start_the_game.h"
#include "shell/game_context.h"
#include "shell/table_scene.h"
#include "table/card_manager.h"
#include "table/player1.h"

namespace fs {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Table {
  eng::App app;
  explicit Table(uint64_t seed, int gameMode = 1) {
    app.SetStore(eng::KvStore::OpenInMemory());
    app.store()->SetInt("gameMode", gameMode);
    app.rng().Seed(seed);
    TableScene_Register(app, {});
    app.LoadScene(kSceneTable);
  }
  void Run(float seconds) {
    for (int i = 0; i < int(seconds / kFrame + 0.5f); ++i) app.Step(kFrame);
  }
  CardManager& cm() { return *CardManager::cardManager; }
  StartTheGame& game() { return *StartTheGame::startTheGame; }
};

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

TEST(DealScene, GivenANewMatchThenEachSeatHolds20AndTheHumansRowsAreSortedAfterTheLayout) {
  Table t(7);
  t.app.Step(kFrame);  // the scene starts: a new match deals within this frame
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

TEST(DealScene, GivenManySeedsThenEveryDealConservesTheDeck) {
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Table t(seed, int(seed % 4));  // modes 0..3: Normal's stacking for 0, Easy, Normal, Hard
    t.Run(1.0f);
    ExpectDeckConserved(t.cm(), true);
  }
}

TEST(DealScene, GivenNextDealsAndRedealsThenTheDealerRotatesAndTheFirstBidderFollows) {
  Table t(3);
  t.Run(1.0f);
  struct Expect {
    bool redeal;
    int dealer, firstBidder;
  };
  const Expect cases[] = {{false, 1, 2}, {false, 2, 3}, {true, 3, 4}, {false, 4, 1}, {true, 1, 2}};
  for (const Expect& e : cases) {
    SCOPED_TRACE(std::string(e.redeal ? "redeal" : "next deal") + " to dealer " + std::to_string(e.dealer));
    if (e.redeal)
      t.game().ReDistributionAgain();
    else
      t.game().StartContinueGame();
    EXPECT_EQ(t.game().distributor, e.dealer);
    EXPECT_EQ(t.game().order, e.dealer);
    EXPECT_EQ(t.game().tenderOrder, e.firstBidder);
    t.Run(1.0f);
    ExpectDeckConserved(t.cm(), true);
  }
}

TEST(DealScene, GivenARedealDuringTheLayoutThenNoStepOfTheOldDealActsOnTheNewOne) {
  Table t(11);
  t.app.Step(kFrame);
  t.app.Step(kFrame);  // the fixed step has sorted; the row split waits for the next frame
  t.game().ReDistributionAgain();
  t.Run(1.0f);
  ExpectDeckConserved(t.cm(), true);
}

TEST(DealScene, GivenAResetInTheMiddleOfADealThenEveryCardIsBackAtTheDeckSpotBackUp) {
  Table t(5);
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

TEST(DealScene, GivenAStakeLeftInAnUnfinishedMatchThenTheNextTableStartRefundsIt) {
  eng::App app;
  app.SetStore(eng::KvStore::OpenInMemory());
  app.store()->SetInt("goldCount", 750);
  app.store()->SetInt("returnTheGold", 250);
  app.store()->SetInt("betAmount", 50);
  TableScene_Register(app, {});
  app.LoadScene(kSceneTable);
  app.Step(kFrame);
  // 250 back, then the new match takes its stake of 50 and remembers it.
  EXPECT_EQ(app.store()->GetInt("goldCount"), 950);
  EXPECT_EQ(app.store()->GetInt("returnTheGold"), 50);
}

}  // namespace
}  // namespace fs
