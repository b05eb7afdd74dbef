// Trick play through the real table scene on the hand-driven clock: the computer seats' turns,
// the trick collection's time line and whole deals played to their end.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "shell/shared/plate_light.h"
#include "table/computer_players.h"
#include "table/rules/trick.h"
#include "table_fixture.h"

namespace fs {
namespace {

using test::kFrame;
using test::Table;
using test::TableOptions;

// Where a computer seat's card lands: the x of its spot on the table and its height range.
struct SeatSpot {
  float x, yLow, yHigh;
};
SeatSpot SpotOf(int seat) {
  switch (seat) {
    case 2: return {1.3f, 4.1f, 4.6f};
    case 3: return {0.0f, 5.0f, 5.5f};
    default: return {-1.3f, 3.5f, 4.0f};
  }
}

// The first table from seed `first` on whose auction `fits` the declarer, at the start of trick
// play; null when none of `tries` seeds does.
std::unique_ptr<Table> TableWithDeclarer(const std::function<bool(int)>& fits, uint64_t first,
                                         const char* speed = nullptr, int tries = 30) {
  for (uint64_t seed = first; seed < first + uint64_t(tries); ++seed) {
    auto t = std::make_unique<Table>(TableOptions{.seed = seed, .gameSpeed = speed});
    if (!t->ToTrickPlay()) continue;
    if (fits(t->Declarer())) return t;
  }
  return nullptr;
}

// The declarer leads the first trick; every computer seat up to the human takes its turn in
// the frame after it is given, plays after its thinking delay and passes the turn 0.2 s later.
TEST(ComputerSeats, GivenAComputerDeclarersLead_ThenEachSeatPlaysAfterItsThinkingDelayAndPassesTheTurn) {
  struct Case {
    const char* speed;
    float delay;
    int declarer;  // the seat that leads: it and the seats after it up to the human play
  };
  for (Case c : {Case{"Fast", 0.5f, 2}, Case{"Slow", 1.0f, 3}, Case{"", 1.0f, 4}}) {
    SCOPED_TRACE(std::string("game speed '") + c.speed + "', declarer " + std::to_string(c.declarer));
    auto t = TableWithDeclarer([&](int declarer) { return declarer == c.declarer; }, 1, c.speed, 40);
    ASSERT_TRUE(t) << "no seed gives this declarer";
    int seat = t->Declarer();
    EXPECT_EQ(t->game().order, seat);  // the declarations panel's close gave the declarer the lead
    t->Frame();
    EXPECT_EQ(t->game().order, 0);  // the seat saw its turn in the next frame's update and took it
    CardManager& cm = t->cm();
    for (;;) {
      SCOPED_TRACE("seat " + std::to_string(seat));
      size_t before = cm.TableCardLst.size();
      double start = t->app.clock().time;
      ASSERT_TRUE(t->RunUntil([&] { return cm.TableCardLst.size() > before; }, 3));
      EXPECT_NEAR(t->app.clock().time - start, c.delay, 2 * kFrame);
      EXPECT_EQ(cm.Hand(seat).size(), 19u);
      ASSERT_EQ(t->playLog().size(), before + 1);
      EXPECT_EQ(t->playLog().back().player, seat);
      EXPECT_EQ(t->game().order, 0);  // the card is on its way
      eng::ObjectId card = cm.TableCardLst.back();
      float depth = -0.1f * float(before);  // the table depth when the card was thrown
      double played = t->app.clock().time;
      int next = seat % 4 + 1;
      ASSERT_TRUE(t->RunUntil([&] { return t->game().order == next; }, 1));
      EXPECT_NEAR(t->app.clock().time - played, 0.2, 2 * kFrame);
      EXPECT_TRUE(PlateLight::plateLit[size_t(next - 1)]);  // the next seat's plate is lit
      EXPECT_FALSE(PlateLight::plateLit[size_t(seat - 1)]);
      t->Frame();
      eng::Vec3 at = t->w().Position(card);
      SeatSpot spot = SpotOf(seat);
      EXPECT_NEAR(at.x, spot.x, 1e-4f);
      EXPECT_GE(at.y, spot.yLow - 1e-4f);
      EXPECT_LE(at.y, spot.yHigh + 1e-4f);
      EXPECT_NEAR(at.z, depth, 1e-4f);
      float tilt = t->w().LocalRotation(card).z;
      EXPECT_EQ(tilt, float(int(tilt)));
      EXPECT_GE(tilt, -20);
      EXPECT_LE(tilt, 19);
      if (next == 1) break;
      EXPECT_EQ(t->game().order, 0);  // the next seat took its turn
      seat = next;
    }
    // After seat 4's card the human's turn, with its plate lit; it stays.
    t->Run(0.5f);
    EXPECT_EQ(t->game().order, 1);
    EXPECT_TRUE(PlateLight::plateLit[0]);
    EXPECT_FALSE(PlateLight::plateLit[3]);
  }
}

TEST(TrickCollection, GivenFourCards_ThenTheWinnerIsCreditedAt15sAndLeadsTheNextTrick) {
  // The human's turn in a trick whose fourth card a computer seat plays: seat 2 did not lead.
  auto t = TableWithDeclarer([](int declarer) { return declarer != 2; }, 9);
  ASSERT_TRUE(t);
  ASSERT_TRUE(t->ToHumansTurn());
  ASSERT_LT(t->cm().TableCardLst.size(), 3u);
  // The human's card is put on the table as its commit would, legal or not (the collection
  // does not judge), and the turn goes to seat 2.
  CardManager& cm = t->cm();
  eng::ObjectId humanCard;
  for (CardList* row : t->Rows()) {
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
  t->game().order = 2;
  // The computer seats after the human play; the last of them puts the fourth card down and
  // starts the collection.
  ASSERT_TRUE(t->RunUntil([&] { return cm.TableCardLst.size() == 4; }, 5));
  double fourth = t->app.clock().time;
  std::vector<PlayOrderList> log = t->playLog();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_NE(log.back().player, 1);
  int expectedWinner = log[size_t(Trick_WinnerIndex(log, t->trump()))].player;
  int points = 0;
  for (const PlayOrderList& e : log) points += e.name;
  int takenBefore = t->bm().Taken(expectedWinner);

  // 0.2 s flight, then 0.4 s: the winner is decided and the log emptied.
  ASSERT_TRUE(t->RunUntil([&] { return t->playLog().empty(); }, 2));
  EXPECT_NEAR(t->app.clock().time - fourth, 0.6, 2 * kFrame);
  EXPECT_EQ(t->cp().winner, expectedWinner);
  EXPECT_EQ(CollectThePapers::z, 0.0f);
  // 1.5 s after the collection began: credited, collected, and the winner's turn.
  ASSERT_TRUE(t->RunUntil([&] { return cm.TableCardLst.empty(); }, 3));
  EXPECT_NEAR(t->app.clock().time - fourth, 0.2 + 1.5, 2 * kFrame);
  EXPECT_EQ(t->bm().Taken(expectedWinner), takenBefore + points);
  EXPECT_EQ(t->cp().collectLst.size(), 4u);
  EXPECT_EQ(t->game().order, expectedWinner);
  // The cards' animations end at 1.9 s: face down at the winner's pile, at scale 0.
  t->Run(0.5f);
  for (eng::ObjectId c : t->cp().collectLst) EXPECT_EQ(t->w().LocalScale(c), (eng::Vec3{0, 0, 0}));
}

// Whole deals through the real program: the autoplay tool drives seat 1 through the real mouse
// input and checks every invariant each frame.
TEST(WholeDeals, GivenTheAutoplayTool_ThenDealsPlayToTheirEndInBothInputModes) {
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
