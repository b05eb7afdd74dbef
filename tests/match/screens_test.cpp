// Draws the match flow's screens headless in both languages and writes them as PNG files into the
// build folder (match-screens/), for a person to look at: the start panel, the stake panel, the
// table with its buttons, gold and a toast, the result table, and the win panel over it. The test
// itself checks that every screen draws without a failure.
#include <gtest/gtest.h>

#include "engine/trap.h"
#include "match_test_support.h"

namespace fs {
namespace {

using test::Table;
using test::TableOptions;

std::filesystem::path ShotFolder() {
  std::filesystem::path folder = std::filesystem::path(FOURSEAT_BINARY_DIR) / "match-screens";
  std::filesystem::create_directories(folder);
  return folder;
}

void Shot(Table& t, const std::string& name) {
  std::filesystem::path file = ShotFolder() / (name + ".png");
  int traps = eng::Trap_Count();
  ASSERT_TRUE(t.app.SaveScreenshot(file.string())) << file;
  EXPECT_EQ(eng::Trap_Count(), traps) << name << " drew with a failure";
  EXPECT_GT(std::filesystem::file_size(file), 10'000u) << name;
}

TEST(Screens, GivenEachScreenOfTheMatchFlowThenItDrawsInBothLanguages) {
  for (bool turkish : {false, true}) {
    SCOPED_TRACE(turkish ? "tr" : "en");
    std::string lang = turkish ? "-tr" : "-en";
    TableOptions o;
    o.seed = 21;
    o.video = true;
    o.turkish = turkish;
    o.before = [turkish](eng::KvStore& s) {
      s.SetInt("numberOfStarts", 3);
      s.SetString("Name", turkish ? "Ayşe" : "Alex");
      s.SetInt("returnTheGold", 250);  // a refund at the start: the longest toast
    };
    Table t(o);
    t.Run(1.2f, 0.1f);
    Shot(t, "start" + lang);
    t.Run(3.0f, 0.1f);  // the toast has gone
    ASSERT_TRUE(t.bet().betPnl->Click("2"));
    ASSERT_TRUE(t.bet().betPnl->Click("1000"));
    Shot(t, "stake" + lang);
    ASSERT_TRUE(t.bet().betPnl->Click("1"));
    ASSERT_TRUE(t.bet().betPnl->Click("100"));
    ASSERT_TRUE(t.bet().betPnl->Click("startNewGame"));
    ASSERT_TRUE(t.RunUntil([&] { return t.game().gameState; }, 60, 0));
    t.Run(1.0f, 0.1f);
    t.toast().ErrorMessage(kMsgNotInPlay);
    t.Run(0.4f);
    Shot(t, "table" + lang);
    ASSERT_TRUE(t.tableButtons().Click("reDistributionAgain"));
    t.Run(0.5f);
    Shot(t, "loading" + lang);
    t.Run(3, 0.25f);
    // The result table after two deals of three, as the deal end fills it (drawing whole deals
    // frame by frame would take minutes): a failed contract, a seat without points, ties.
    const int slots[4][2] = {{310, -300}, {0, 150}, {120, 90}, {50, 210}};
    for (int seat = 1; seat <= 4; ++seat) {
      const int* sc = slots[seat - 1];
      t.store().SetInt(Score_SlotKey(seat, 0), sc[0]);
      t.store().SetInt(Score_SlotKey(seat, 1), sc[1]);
      t.store().SetInt(Score_TotalKey(seat), sc[0] + sc[1]);
    }
    t.store().SetInt("whichPartGame", 2);
    t.game().gameState = false;
    PlayManager::playManager->winningPlayer();
    t.finish().WriteResult();
    FinishPanel::finishPanel->OpenIt();
    t.Run(0.3f);
    Shot(t, "result" + lang);
    // The last deal: the human alone on top.
    t.store().SetInt(Score_SlotKey(1, 2), 420);
    t.store().SetInt(Score_TotalKey(1), 430);
    t.store().SetInt("whichPartGame", 3);
    PlayManager::playManager->winningPlayer();
    t.finish().WriteResult();
    t.finish().FinishIt();
    t.Run(0.6f);
    Shot(t, "win-opening" + lang);
    t.Run(2.2f, 0.2f);
    Shot(t, "win" + lang);
    ASSERT_TRUE(t.winPanel().Click("close"));
    t.Run(0.5f, 0.1f);
    Shot(t, "match-end" + lang);
  }
}

}  // namespace
}  // namespace fs
