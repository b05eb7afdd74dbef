// Draws the match flow's screens headless in both languages and writes them as PNG files into the
// build folder (match-screens/), for a person to look at: the start panel, the stake panel, the
// table with its buttons, gold and a toast, the result table, and the win panel over it. The test
// itself checks that every screen draws without a failure.
#include <gtest/gtest.h>

#include "common/date_text.h"
#include "engine/trap.h"
#include "match/give_gold_daily_panel.h"
#include "match_test_support.h"
#include "platform/local_clock.h"
#include "shell/shared/prefs_keys.h"
#include "tests/support/scoped_time_zone.h"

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

// The daily gift mid-window (two days taken, the third just taken) and at the end of a full
// window with the bonus banner; every day's texts fit their card.
TEST(Screens, GivenTheDailyGiftThenItDrawsInBothLanguagesAndItsTextsFit) {
  test::ScopedTimeZone utc("UTC0");
  for (bool turkish : {false, true}) {
    SCOPED_TRACE(turkish ? "tr" : "en");
    std::string lang = turkish ? "-tr" : "-en";
    eng::LocalClock_Set(*DateText_Parse("05.01.2026 10:00:00"));
    TableOptions o;
    o.video = true;
    o.turkish = turkish;
    o.before = [](eng::KvStore& s) {
      for (size_t i = 0; i < 7; ++i) {
        s.SetString(keys::kGiveGoldDailyDtm[i], DateText_Format(*DateText_Parse("05.01.2026 10:00:00") +
                                                                std::time_t(i) * 86400));
        s.SetInt(keys::kGiveGoldDaily[i], i < 2 ? 1 : 0);
      }
    };
    Table t(o);
    t.Run(1.2f, 0.1f);
    GiveGoldDailyPanel& gift = *GiveGoldDailyPanel::giveGoldDailyPanel;
    auto open = [&](const char* now) {
      eng::LocalClock_Set(*DateText_Parse(now));
      eng::Rect badge = GoldManager::BadgeRect();
      ui::Vec2 p{badge.x + badge.w * 0.5f, badge.y + badge.h * 0.5f};
      t.app.InjectPointer(eng::PointerPhase::Began, p);
      t.app.InjectPointer(eng::PointerPhase::Ended, p);
      t.Run(0.3f, 0.1f);
      ASSERT_TRUE(gift.giveGoldDailyPnl->IsOpen());
    };
    auto take = [&](int day) {
      t.PressOn(*gift.giveGoldDailyPnl, "giveGoldDailyPnlBtn" + std::to_string(day));
      t.Frame();
    };
    open("07.01.2026 12:00:00");
    take(3);
    t.Run(0.8f, 0.1f);
    Shot(t, "gift-counting" + lang);
    t.Run(1.5f, 0.25f);
    Shot(t, "gift" + lang);
    eng::Video& video = *t.app.video();
    for (size_t i = 0; i < 7; ++i)
      for (const ui::Widget* w : std::initializer_list<const ui::Widget*>{
               gift.giveGoldDailyPnlTitleTxt[i], gift.giveGoldDailyPnlBtnTxt[i], gift.giveGoldDailyPnlCounttTxt[i]}) {
        const auto* label = static_cast<const ui::Label*>(w);
        EXPECT_LE(video.MeasureText(label->text, label->size, label->bold).x, label->rect.w - 8) << label->text;
      }
    for (int day = 4; day <= 7; ++day) {
      gift.giveGoldDailyPnl->Click("close");
      t.Run(0.5f, 0.25f);
      open(DateText_Format(*DateText_Parse("05.01.2026 09:00:00") + std::time_t(day - 1) * 86400).c_str());
      take(day);
      t.Run(2.5f, 0.25f);
    }
    t.Run(2.5f, 0.25f);
    Shot(t, "gift-bonus" + lang);
  }
  eng::LocalClock_UseMachine();
}

}  // namespace
}  // namespace fs
