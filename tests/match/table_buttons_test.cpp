// Redeal and restart pressed with real pointer events through the app's routing while no deal is
// being played: whatever panel, shade or cover is on the table, the press reaches the button and
// is answered with message 18, and nothing else happens.
#include <gtest/gtest.h>

#include <functional>

#include "auction/auction_panels.h"
#include "auction/how_many_numbers.h"
#include "auction/show_hand.h"
#include "match_test_support.h"
#include "shell/shared/bid_manager.h"

namespace fs {
namespace {

using test::Table;

constexpr const char* kNotInPlay = "Try again after the game starts!";

// The computer seats pass whatever they hold.
void ComputersPass() {
  HowManyNumbers& hm = *HowManyNumbers::howManyNumbers;
  hm.p2TakesCnt = hm.p3TakesCnt = hm.p4TakesCnt = 0;
}

struct Moment {
  const char* name;
  // Brings a fresh table (seat 1 not driven) to the moment; false when it never came.
  std::function<bool(Table&)> reach;
};

const Moment kMoments[] = {
    {"the start panel", [](Table& t) { return t.RunUntil([&] { return t.StartPanelReady(); }, 3); }},
    {"the closing stake panel",
     [](Table& t) { return t.StartMatch() && t.bet().betPnl->IsClosing() && t.bet().betPnl->IsShown(); }},
    {"the auction's bid panel",
     [](Table& t) { return t.StartMatch() && t.RunUntil([] { return BidPanel::bidPanel->IsOpen(); }, 5); }},
    {"the human's trump choice",
     [](Table& t) {
       if (!t.StartMatch()) return false;
       t.game().StartContinueGame();  // dealer 1: the others bid first and pass, the human declares
       if (!t.RunUntil([&] { return BidManager::bidManager->OpeningMade(); }, 3)) return false;
       ComputersPass();
       return t.RunUntil([] { return TrumpPanel1::trumpPanel1->IsOpen(); }, 10);
     }},
    {"a computer's trump panel",
     [](Table& t) {
       // The human passes; seat 4, the dealer, keeps its opening and names trump.
       if (!t.StartMatch() || !t.RunUntil([] { return BidPanel::bidPanel->IsOpen(); }, 5)) return false;
       ComputersPass();
       t.PressOn(*BidPanel::bidPanel, "pas");
       return t.RunUntil([] { return TrumpPanel::trumpPanel->IsOpen(); }, 10);
     }},
    {"the declarations panel",
     [](Table& t) {
       if (!t.StartMatch() || !t.RunUntil([] { return BidPanel::bidPanel->IsOpen(); }, 5)) return false;
       ComputersPass();
       t.PressOn(*BidPanel::bidPanel, "pas");
       if (!t.RunUntil([] { return TrumpPanel::trumpPanel->IsOpen(); }, 10)) return false;
       t.PressOn(*TrumpPanel::trumpPanel, "ok");
       return t.RunUntil([] { return !TrumpPanel::trumpPanel->IsShown() && ShowHandPanel::showHandPanel->IsOpen(); },
                         2);
     }},
};

const char* const kButtons[] = {"reDistributionAgain", "startNewGame"};

TEST(TableButtons, GivenAPanelShadeOrCoverOnTheTable_WhenRedealOrRestartIsPressed_ThenMessage18AndNothingElse) {
  for (const Moment& m : kMoments) {
    for (const char* button : kButtons) {
      SCOPED_TRACE(std::string(m.name) + ", " + button);
      Table t;
      t.seat1Auto = false;
      ASSERT_TRUE(m.reach(t));
      int deals = t.game().DealsStarted();
      int gold = t.Gold();
      int refund = t.store().GetInt("returnTheGold");
      int shown = t.toast().shown;
      t.PressTableButton(button);
      t.Frame();
      EXPECT_EQ(t.toast().shown, shown + 1);
      EXPECT_EQ(t.toast().notificationTxt->text, kNotInPlay);
      EXPECT_FALSE(LoadingPanel::loadingPanel->loadingPnl->IsShown());
      EXPECT_EQ(t.Gold(), gold);
      EXPECT_EQ(t.store().GetInt("returnTheGold"), refund);
      t.Run(3.5f);
      EXPECT_EQ(t.game().DealsStarted(), deals);
    }
  }
}

TEST(TableButtons, GivenARedealAccepted_WhenEitherButtonIsPressedAgainUnderTheLoadingCover_ThenMessage18AndOneRedeal) {
  for (const char* button : kButtons) {
    SCOPED_TRACE(button);
    Table t;
    ASSERT_TRUE(t.StartMatch());
    ASSERT_TRUE(t.ToTrickPlay());
    int deals = t.game().DealsStarted();
    t.PressTableButton("reDistributionAgain");
    t.Frame();
    ASSERT_FALSE(t.game().gameState);
    t.Run(1);
    ASSERT_TRUE(LoadingPanel::loadingPanel->loadingPnl->IsOpen());
    int shown = t.toast().shown;
    t.PressTableButton(button);
    t.Frame();
    EXPECT_EQ(t.toast().shown, shown + 1);
    EXPECT_EQ(t.toast().notificationTxt->text, kNotInPlay);
    EXPECT_EQ(t.Gold(), 950);  // a refused restart pays nothing back
    EXPECT_EQ(t.store().GetInt("returnTheGold"), 50);
    t.Run(2.5f);
    EXPECT_EQ(t.game().DealsStarted(), deals + 1);
    EXPECT_FALSE(LoadingPanel::loadingPanel->loadingPnl->IsShown());
  }
}

// Over a shaded panel, a press beside it is taken by the shade: the table under it is not touched.
TEST(TableButtons, GivenTheStartPanelOpen_WhenTheTableBesideItIsPressed_ThenNothingUnderTheShadeActs) {
  Table t;
  t.seat1Auto = false;
  ASSERT_TRUE(t.RunUntil([&] { return t.StartPanelReady(); }, 3));
  const ui::Vec2 sound{1236, 98};  // the sound button, beside the panel
  int before = t.store().GetInt("sound");
  t.app.InjectPointer(eng::PointerPhase::Began, sound);
  t.app.InjectPointer(eng::PointerPhase::Ended, sound);
  t.Frame();
  EXPECT_EQ(t.store().GetInt("sound"), before);
  EXPECT_EQ(t.toast().shown, 0);
}

}  // namespace
}  // namespace fs
