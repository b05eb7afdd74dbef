// The toast and the loading cover on the real table scene: the texts of each code, one toast at a
// time, its slide in game time, and the panel-open flag of the cover.
#include <gtest/gtest.h>

#include "match_test_support.h"

namespace fs {
namespace {

using test::kFrame;
using test::Table;
using test::TableOptions;

// The amount matters only in the rows for codes 19 and 20, whose texts quote it; the other rows
// leave it at 0.
struct TextCase {
  int code;
  int returned;
  bool turkish;
  const char* text;
};

TEST(Notification, GivenEachCodeAndLanguage_ThenTheTextIsTheGamesOwn) {
  const TextCase cases[] = {
      {15, 0, true, "Bahis miktarını seçmedin!"},
      {15, 0, false, "You did not choose the bet amount!"},
      {18, 0, true, "Oyun başladıktan sonra tekrar dene!"},
      {18, 0, false, "Try again after the game starts!"},
      {19, 250, true, "Tamamlanmadan çıktığın oyundan sana 250 Gold iade edildi."},
      {19, 250, false, "250 Gold has been returned to you from the game you left before it was completed."},
      {20, 1500, true, "Sonucu kaydedilemeyen oyundan sana 1500 Gold eklendi."},
      {20, 1500, false, "1500 Gold has been added to you from a game whose result could not be saved."},
      {2, 0, false, ""},
  };
  // Code 2 has no text of its own, so its row expects an empty string.
  for (const TextCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + (c.turkish ? " tr" : " en"));
    EXPECT_EQ(Notification_Text(c.code, c.returned, c.turkish), c.text);
  }
}

// The amount is stored only after the scene has started, so a value read once at startup would
// fail here. The text passed as the second argument must not show.
TEST(Notification, GivenCode19_ThenTheAmountIsTheStoredReturnTheGoldReadWhenTheMessageIsBuilt) {
  Table t;
  t.Run(0.1f);
  t.store().SetInt("returnTheGold", 250);
  t.toast().ErrorMessage(kMsgStakeReturned, "ignored");
  EXPECT_EQ(t.toast().notificationTxt->text,
            "250 Gold has been returned to you from the game you left before it was completed.");
}

TEST(Notification, GivenCode18TwiceWithin1s_ThenOneToastShowsAndTheSecondIsDropped) {
  Table t;
  t.Run(0.1f);
  NotificationPanel& n = t.toast();
  n.ErrorMessage(kMsgNotInPlay);
  t.Run(0.5f);
  n.ErrorMessage(kMsgNotInPlay);
  EXPECT_EQ(n.shown, 1);
  // A code of the table still replaces the text kept, though its toast is dropped.
  n.ErrorMessage(kMsgNoStake);
  EXPECT_EQ(n.shown, 1);
  EXPECT_EQ(n.tx, "You did not choose the bet amount!");
  EXPECT_EQ(n.notificationTxt->text, "Try again after the game starts!");
  // 0.5 s and 3.2 s make 3.7 s, just past the 3.6 s a toast takes (0.3 in, 3 held, 0.3 out), so
  // the next message counts as a second toast.
  t.Run(3.2f);
  EXPECT_FALSE(n.p);
  n.ErrorMessage(kMsgNotInPlay);
  EXPECT_EQ(n.shown, 2);
}

// The checks fall 0.15, 0.35, 3.15, 3.75 and 3.85 s after the message: halfway in, just arrived,
// shortly before the stay ends at 3.3 s, and twice after the way out ends at 3.6 s.
TEST(Notification, GivenTheSlide_ThenItTakes03sInStays3sAndTakes03sOutAtTheStartAndEndPositions) {
  Table t;
  t.Run(0.1f);
  NotificationPanel& n = t.toast();
  const eng::Vec3 rest = n.startPos;
  EXPECT_EQ(n.AnchoredPosition(), rest);
  EXPECT_EQ(n.endPos, (eng::Vec3{0, 700, 0}));
  n.ErrorMessage(kMsgNotInPlay);
  t.Run(0.15f);
  eng::Vec3 mid = n.AnchoredPosition();
  // The toast comes in towards smaller y, so halfway it lies between its rest height and 700.
  // Checking only the bounds leaves the slide's curve free.
  EXPECT_GT(mid.y, n.endPos.y);
  EXPECT_LT(mid.y, rest.y);
  t.Run(0.2f);
  EXPECT_EQ(n.AnchoredPosition(), n.endPos);
  t.Run(2.8f);
  EXPECT_EQ(n.AnchoredPosition(), n.endPos);
  EXPECT_TRUE(n.p);
  t.Run(0.6f);
  EXPECT_EQ(n.AnchoredPosition(), rest);
  t.Run(0.1f);
  EXPECT_FALSE(n.p);
}

// What a code without a text shows depends on the messages before it, so each half needs its own
// table.
TEST(Notification, GivenACodeWithoutAText_ThenTheLastTextShowsAgainOrNothingBeforeAnyMessage) {
  {
    Table t;
    t.Run(0.1f);
    t.toast().ErrorMessage(2);
    EXPECT_TRUE(t.toast().p);
    EXPECT_EQ(t.toast().notificationTxt->text, "");
  }
  Table t;
  t.Run(0.1f);
  t.toast().ErrorMessage(kMsgNoStake);
  // 4 s outlast the first toast; while it still showed, the next call would be dropped and the
  // label would keep its text anyway.
  t.Run(4);
  ASSERT_FALSE(t.toast().p);
  t.toast().ErrorMessage(2);
  EXPECT_EQ(t.toast().notificationTxt->text, "You did not choose the bet amount!");
}

TEST(Notification, GivenTimeScale0_ThenAShowingToastHoldsStillAndItsSecondsDoNotPass) {
  Table t;
  t.Run(0.1f);
  NotificationPanel& n = t.toast();
  n.ErrorMessage(kMsgNotInPlay);
  t.Run(0.15f);
  eng::Vec3 at = n.AnchoredPosition();
  t.app.clock().timeScale = 0;
  // Frames still run for 10 s, longer than a whole toast, so a slide timed by frames instead of
  // game time would be over.
  t.Run(10);
  EXPECT_EQ(n.AnchoredPosition(), at);
  EXPECT_TRUE(n.p);
  t.app.clock().timeScale = 1;
  // 0.15 s before the halt and 0.2 s after it make 0.35 s of game time, enough for the 0.3 s
  // slide.
  t.Run(0.2f);
  EXPECT_EQ(n.AnchoredPosition(), n.endPos);
  t.Run(3.5f);
  EXPECT_FALSE(n.p);
}

// The flag is a single shared value, not a count of open panels.
TEST(LoadingPanel, GivenOpenAndClose_ThenTheFlagFollowsAndACloseClearsItWhateverElseIsOpen) {
  Table t;
  t.Run(0.3f);
  ASSERT_TRUE(t.bet().betPnl->IsOpen());
  LoadingPanel& l = *LoadingPanel::loadingPanel;
  l.OpenIt();
  EXPECT_TRUE(SetPanel::openPnl);
  t.Run(0.25f);
  EXPECT_TRUE(l.loadingPnl->IsOpen());
  // The cover takes every touch: the stake panel under it cannot be pressed.
  t.PressOn(*t.bet().betPnl, "100");
  // Injected presses are handled in the next frame; without it the stake would still be 50 even if
  // the cover let the press through.
  t.Frame();
  EXPECT_EQ(t.store().GetInt("betAmount"), 50);
  l.CloseIt();
  EXPECT_FALSE(SetPanel::openPnl);
  EXPECT_TRUE(t.bet().betPnl->IsOpen());
  t.Run(0.25f);
  EXPECT_FALSE(l.loadingPnl->IsShown());
}

}  // namespace
}  // namespace fs
