// Trick play through the real table scene on the hand-driven clock: the computer seats' turns,
// the trick collection's time line and whole deals played to their end.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "auction/bid_manager.h"
#include "auction/trump_manager.h"
#include "engine/app.h"
#include "engine/kv_store.h"
#include "match/play_manager.h"
#include "match/start_the_game.h"
#include "shell/table_scene.h"
#include "shell/table_views.h"
#include "table/card_manager.h"
#include "table/collect_the_papers.h"
#include "table/computer_players.h"
#include "table/rules/trick.h"

namespace fs {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Table {
  eng::App app;
  explicit Table(uint64_t seed, const char* speed = "Fast") {
    app.SetStore(eng::KvStore::OpenInMemory());
    app.store()->SetString("gameSpeed", speed);
    app.rng().Seed(seed);
    TableScene_Register(app, {});
    app.LoadScene(kSceneTable);
  }
  void Run(float seconds) {
    for (int i = 0; i < int(seconds / kFrame + 0.5f); ++i) app.Step(kFrame);
  }
  // Runs frame by frame until pred holds; false after `limit` seconds.
  template <class Pred>
  bool RunUntil(Pred pred, float limit = 30) {
    for (int i = 0; i < int(limit / kFrame); ++i) {
      if (pred()) return true;
      app.Step(kFrame);
    }
    return pred();
  }
  StartTheGame& game() { return *StartTheGame::startTheGame; }
  CardManager& cm() { return *CardManager::cardManager; }
};

TEST(ComputerSeats, GivenTheDealersLeadThenItPlaysAfterItsThinkingDelayAndPassesTheTurn) {
  struct Case {
    const char* speed;
    float delay;
  };
  for (Case c : {Case{"Fast", 0.5f}, Case{"Slow", 1.0f}, Case{"", 1.0f}}) {
    SCOPED_TRACE(std::string("game speed '") + c.speed + "'");
    Table t(4, c.speed);
    // The dealer (seat 4 in a new match) declares and leads.
    ASSERT_TRUE(t.RunUntil([&] { return t.game().gameState; }, 10));
    EXPECT_EQ(t.game().order, 4);
    t.app.Step(kFrame);
    EXPECT_EQ(t.game().order, 0);  // seat 4 saw its turn in the next frame's update and took it
    double start = t.app.clock().time;
    ASSERT_TRUE(t.RunUntil([&] { return !t.cm().TableCardLst.empty(); }, 3));
    EXPECT_NEAR(t.app.clock().time - start, c.delay, 2 * kFrame);
    EXPECT_EQ(t.cm().player4Lst.size(), 19u);
    ASSERT_EQ(PlayManager::playManager->playOrderList.size(), 1u);
    EXPECT_EQ(PlayManager::playManager->playOrderList[0].player, 4);
    EXPECT_EQ(t.game().order, 0);  // the card is on its way
    t.Run(0.25f);
    EXPECT_EQ(t.game().order, 1);  // 0.2 s later the human's turn, with its plate lit
    EXPECT_TRUE(SeatsView::plateLit[0]);
    EXPECT_FALSE(SeatsView::plateLit[3]);
    eng::ObjectId card = t.cm().TableCardLst[0];
    eng::Vec3 at = t.app.world().Position(card);
    EXPECT_NEAR(at.x, -1.3f, 1e-4f);
    EXPECT_GE(at.y, 3.5f - 1e-4f);
    EXPECT_LE(at.y, 4.0f + 1e-4f);
    EXPECT_NEAR(at.z, 0.0f, 1e-4f);
    float tilt = t.app.world().LocalRotation(card).z;
    EXPECT_EQ(tilt, float(int(tilt)));
    EXPECT_GE(tilt, -20);
    EXPECT_LE(tilt, 19);
  }
}

TEST(TrickCollection, GivenFourCardsThenTheWinnerIsCreditedAt1_5sAndLeadsTheNextTrick) {
  Table t(9);
  ASSERT_TRUE(t.RunUntil([&] { return t.game().gameState; }, 10));
  // Seat 4 leads; the human's card is then put on the table as its commit would, legal or not
  // (the collection does not judge), and the turn goes to seat 2.
  ASSERT_TRUE(t.RunUntil([&] { return t.game().order == 1; }, 3));
  CardManager& cm = t.cm();
  eng::ObjectId humanCard;
  for (CardList* row : {&cm.player1TopLst, &cm.player1MiddleLst, &cm.player1BottomLst}) {
    if (!row->empty()) {
      humanCard = (*row)[0];
      row->erase(row->begin());
      break;
    }
  }
  Card hc = cm.CardOf(humanCard);
  cm.TableCardLst.push_back(humanCard);
  PlayManager::playManager->SetPlayOrderList(1, hc.suit, hc.value);
  CollectThePapers::z -= 0.1f;
  t.game().order = 2;
  // Seats 2 and 3 play; seat 3's card is the fourth and starts the collection.
  ASSERT_TRUE(t.RunUntil([&] { return cm.TableCardLst.size() == 4; }, 5));
  double fourth = t.app.clock().time;
  std::vector<PlayOrderList> log = PlayManager::playManager->playOrderList;
  ASSERT_EQ(log.size(), 4u);
  int expectedWinner = log[size_t(Trick_WinnerIndex(log, TrumpManager::trumpManager->trump))].player;
  int points = 0;
  for (const PlayOrderList& e : log) points += e.name;
  int takenBefore = BidManager::bidManager->Taken(expectedWinner);

  // 0.2 s flight, then 0.4 s: the winner is decided and the log emptied.
  ASSERT_TRUE(t.RunUntil([&] { return PlayManager::playManager->playOrderList.empty(); }, 2));
  EXPECT_NEAR(t.app.clock().time - fourth, 0.6, 2 * kFrame);
  EXPECT_EQ(CollectThePapers::collectThePapers->winner, expectedWinner);
  EXPECT_EQ(CollectThePapers::z, 0.0f);
  // 1.5 s after the collection began: credited, collected, and the winner's turn.
  ASSERT_TRUE(t.RunUntil([&] { return cm.TableCardLst.empty(); }, 3));
  EXPECT_NEAR(t.app.clock().time - fourth, 0.2 + 1.5, 2 * kFrame);
  EXPECT_EQ(BidManager::bidManager->Taken(expectedWinner), takenBefore + points);
  EXPECT_EQ(CollectThePapers::collectThePapers->collectLst.size(), 4u);
  EXPECT_EQ(t.game().order, expectedWinner);
  // The cards' animations end at 1.9 s: face down at the winner's pile, at scale 0.
  t.Run(0.5f);
  for (eng::ObjectId c : CollectThePapers::collectThePapers->collectLst)
    EXPECT_EQ(t.app.world().LocalScale(c), (eng::Vec3{0, 0, 0}));
}

// Whole deals through the real program: the autoplay tool drives seat 1 through the real mouse
// input and checks every invariant each frame.
TEST(WholeDeals, GivenTheAutoplayToolThenDealsPlayToTheirEndInBothInputModes) {
  for (const char* mode : {"tap", "drag"}) {
    SCOPED_TRACE(mode);
    std::string trace = std::string(::testing::TempDir()) + "autoplay-" + mode + ".jsonl";
    std::string cmd = std::string(FOURSEAT_BINARY_DIR) + "/autoplay --deals 12 --seed 21 --mode " + mode +
                      " --trace " + trace + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::string out, line;
    char buf[512];
    while (fgets(buf, sizeof buf, pipe.get())) {
      out += buf;
      line = buf;
    }
    int status = pclose(pipe.release());
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(line.rfind("12 deals, ", 0), 0u) << line;
    // The trace holds every card of every deal.
    FILE* f = fopen(trace.c_str(), "r");
    ASSERT_TRUE(f);
    int plays = 0, dealEnds = 0;
    while (fgets(buf, sizeof buf, f)) {
      std::string l = buf;
      plays += l.find("\"ev\":\"play\"") != std::string::npos;
      dealEnds += l.find("\"ev\":\"deal_end\"") != std::string::npos;
    }
    fclose(f);
    EXPECT_EQ(plays, 12 * 80);
    EXPECT_EQ(dealEnds, 12);
  }
}

}  // namespace
}  // namespace fs
