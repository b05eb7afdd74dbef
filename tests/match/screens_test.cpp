// Draws the match flow's screens headless in both languages and writes them as PNG files into the
// build folder (match-screens/), for a person to look at: the start panel, the stake panel, the
// table with its buttons, gold and a toast, the loading cover, the result table, and the win panel
// over it. Each screen draws without a failure and shows what it is for: read back, its panels,
// texts and buttons are where they belong, in their colours.
#include <gtest/gtest.h>

#include <memory>

#include "common/date_text.h"
#include "engine/trap.h"
#include "match/give_gold_daily_panel.h"
#include "match_test_support.h"
#include "platform/local_clock.h"
#include "shell/shared/prefs_keys.h"
#include "tests/support/picture.h"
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

using test::Picture;
using test::Rgb;

// Writes the screen and reads it back.
std::unique_ptr<Picture> Shot(Table& t, const std::string& name) {
  std::filesystem::path file = ShotFolder() / (name + ".png");
  int traps = eng::Trap_Count();
  EXPECT_TRUE(t.app.SaveScreenshot(file.string())) << file;
  EXPECT_EQ(eng::Trap_Count(), traps) << name << " drew with a failure";
  auto picture = std::make_unique<Picture>(file.string());
  EXPECT_TRUE(picture->Loaded()) << file;
  return picture;
}

Rgb Of(ui::Color c) { return test::Rgb8(c.r, c.g, c.b); }

struct Area {
  int x, y, w, h;
};
Area PanelArea(const ui::Panel& p) { return {int(p.rect.x), int(p.rect.y), int(p.rect.w), int(p.rect.h)}; }
Area WidgetArea(const ui::Panel& p, const std::string& name) {
  const ui::Widget* w = p.Find(name);
  EXPECT_NE(w, nullptr) << name;
  if (!w) return {};
  return {int(p.rect.x + w->rect.x), int(p.rect.y + w->rect.y), int(w->rect.w), int(w->rect.h)};
}
int Count(const Picture& shot, Area a, const std::function<bool(Rgb)>& test) { return shot.Count(a.x, a.y, a.w, a.h, test); }
double Share(const Picture& shot, Area a, const std::function<bool(Rgb)>& test) {
  return shot.Share(a.x, a.y, a.w, a.h, test);
}

// Light text inside the area: a text is there.
void ExpectText(const Picture& shot, Area a, const char* what) {
  EXPECT_GT(Count(shot, a, test::IsLightInk), 150) << what;
}
// The table's redeal and restart buttons in their full colours, over whatever covers the table.
void ExpectTableButtons(const Picture& shot, Table& t) {
  EXPECT_GT(Share(shot, WidgetArea(t.tableButtons(), "reDistributionAgain"), test::Near(Of(ui::style::kButton), 40)), 0.4);
  EXPECT_GT(Share(shot, WidgetArea(t.tableButtons(), "startNewGame"), test::Near(Of(ui::style::kButtonAlt), 40)), 0.4);
}
// The panel's golden frame along its bottom edge (or its top edge, where something stands in
// front of the bottom).
void ExpectFrame(const Picture& shot, const ui::Panel& p, bool top = false) {
  Area edge{int(p.rect.x + 24), int(top ? p.rect.y - 3 : p.rect.y + p.rect.h + 1), int(p.rect.w - 48), 2};
  EXPECT_GT(Share(shot, edge, test::Near(Of(ui::style::kPanelBorder), 40)), 0.8) << p.title;
}

TEST(Screens, GivenEachScreenOfTheMatchFlow_ThenItDrawsInBothLanguages) {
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
    {
      auto shot = Shot(t, "start" + lang);
      ExpectFrame(*shot, *t.bet().betPnl);
      EXPECT_GT(Count(*shot, WidgetArea(*t.bet().betPnl, "betPnlTitle2"), test::Near(Of(ui::style::kTitle), 40)), 150);
      ExpectText(*shot, PanelArea(*t.toast().notificationPnl), "the refund's toast");
      ExpectTableButtons(*shot, t);
    }
    t.Run(3.0f, 0.1f);  // the toast has gone
    ASSERT_TRUE(t.bet().betPnl->Click("2"));
    ASSERT_TRUE(t.bet().betPnl->Click("1000"));
    {
      auto shot = Shot(t, "stake" + lang);
      // The chosen stake stands in its golden highlight.
      EXPECT_GT(Count(*shot, WidgetArea(*t.bet().betPnl, "choseBg2"), test::Near(Of(ui::style::kPanelBorder), 40)), 2000);
    }
    ASSERT_TRUE(t.bet().betPnl->Click("1"));
    ASSERT_TRUE(t.bet().betPnl->Click("100"));
    ASSERT_TRUE(t.bet().betPnl->Click("startNewGame"));
    ASSERT_TRUE(t.RunUntil([&] { return t.game().gameState; }, 60, 0));
    t.Run(1.0f, 0.1f);
    t.toast().ErrorMessage(kMsgNotInPlay);
    t.Run(0.4f);
    auto table = Shot(t, "table" + lang);
    ExpectText(*table, PanelArea(*t.toast().notificationPnl), "message 18");
    EXPECT_GT(table->Share(380, 500, 520, 200, test::IsCream), 0.3) << "the human's hand";
    ExpectTableButtons(*table, t);
    t.PressTableButton("reDistributionAgain");
    t.Run(0.5f);
    {
      auto shot = Shot(t, "loading" + lang);
      // The cover darkens the table, turns its ring of dots in the middle and leaves the buttons
      // in full colour above it.
      EXPECT_LT(test::Brightness(shot->Mean(1000, 450, 3)), test::Brightness(table->Mean(1000, 450, 3)) - 10);
      EXPECT_GT(shot->Count(590, 310, 100, 100, test::Near(test::Rgb8(0.98f, 0.86f, 0.45f), 60)), 60);
      ExpectTableButtons(*shot, t);
    }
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
    {
      auto shot = Shot(t, "result" + lang);
      ExpectFrame(*shot, t.resultPanel());
      EXPECT_GT(Share(*shot, WidgetArea(t.resultPanel(), "continue"), test::Near(Of(ui::style::kButton), 40)), 0.4);
      ExpectTableButtons(*shot, t);
    }
    // The last deal: the human alone on top.
    t.store().SetInt(Score_SlotKey(1, 2), 420);
    t.store().SetInt(Score_TotalKey(1), 430);
    t.store().SetInt("whichPartGame", 3);
    PlayManager::playManager->winningPlayer();
    t.finish().WriteResult();
    t.finish().FinishIt();
    t.Run(0.6f);
    ExpectFrame(*Shot(t, "win-opening" + lang), t.winPanel());
    t.Run(2.2f, 0.2f);
    {
      auto shot = Shot(t, "win" + lang);
      ExpectFrame(*shot, t.winPanel());
      // The counter has counted up: golden digits.
      EXPECT_GT(Count(*shot, WidgetArea(t.winPanel(), "winPnlGoldCountTxt"), test::Near(Of(ui::style::kTitle), 40)), 300);
    }
    ASSERT_TRUE(t.winPanel().Click("close"));
    t.Run(0.5f, 0.1f);
    {
      auto shot = Shot(t, "match-end" + lang);
      EXPECT_GT(Share(*shot, WidgetArea(t.resultPanel(), "newGame"), test::Near(Of(ui::style::kButton), 40)), 0.4);
    }
  }
}

// The daily gift mid-window (two days taken, the third just taken) and at the end of a full
// window with the bonus banner; every day's texts fit their card.
TEST(Screens, GivenTheDailyGift_ThenItDrawsInBothLanguagesAndItsTextsFit) {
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
    ExpectFrame(*Shot(t, "gift-counting" + lang), *gift.giveGoldDailyPnl);
    t.Run(1.5f, 0.25f);
    ExpectFrame(*Shot(t, "gift" + lang), *gift.giveGoldDailyPnl);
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
    ExpectFrame(*Shot(t, "gift-bonus" + lang), *gift.giveGoldDailyPnl, /*top=*/true);  // the bonus banner on the bottom
  }
  eng::LocalClock_UseMachine();
}

}  // namespace
}  // namespace fs
