// The advertising service's start on the table screen and the double offer: the win panel's
// double button opens the offer panel, whose watch button covers the table for 3 s and then
// tells that no ad was found; in Turkish a balance below 50 becomes 50.
#include <gtest/gtest.h>

#include "match/ads_panel.h"
#include "shell/services/advertising.h"
#include "tests/match/match_test_support.h"

namespace fs::test {
namespace {

struct Offer {
  std::unique_ptr<Table> table;
  explicit Offer(bool turkish, int gold) {
    TableOptions o;
    o.turkish = turkish;
    o.before = [gold](eng::KvStore& s) { s.SetInt("goldCount", gold); };
    table = std::make_unique<Table>(o);
    table->seat1Auto = false;
    table->Run(0.5f);
  }
  ui::Panel& offer() { return *AdsPanel::adsPanel->adsPnl1; }
  ui::Panel& loading() { return *LoadingPanel::loadingPanel->loadingPnl; }
  std::string text() { return AdsPanel::adsPanel->adsPnlTxt1->text; }
  // The win panel as a won match leaves it, counted up; then its double button pressed.
  void Double() {
    WinPanel::winPanel->OpenIt(2000);
    table->Run(3.0f);
    table->PressOn(table->winPanel(), "double");
    table->Run(0.3f);
  }
};

TEST(Offer, GivenTheTable_WhenItStarts_ThenTheAdvertisingServiceStartsOnTheMainThread) {
  int before = Advertising_Current().Starts();
  Offer o(false, 1000);
  EXPECT_EQ(Advertising_Current().Starts(), before + 1);
  EXPECT_TRUE(Advertising_Current().DeliversEventsOnMainThread());
}

TEST(Offer, GivenEnglish_WhenWatchIsPressed_ThenNoAdIsFoundAfterThreeSecondsAndTheBalanceStays) {
  Offer o(false, 2000);
  o.Double();
  ASSERT_TRUE(o.offer().IsOpen());
  EXPECT_EQ(o.text(), "Watch an ad to double your earnings");
  EXPECT_EQ(AdsPanel::adsPanel->rewardedBtn2->text, "Wacht");
  EXPECT_EQ(AdsPanel::adsPanel->rewardedBtn1->text, "Wacht");
  EXPECT_TRUE(o.table->winPanel().IsShown());  // the win panel stays under it
  o.table->PressOn(o.offer(), "rewardedBtn2");
  o.table->Run(0.5f);
  EXPECT_TRUE(o.loading().IsOpen());
  o.table->Run(2.4f);  // 2.9 s in
  EXPECT_TRUE(o.loading().IsShown());
  EXPECT_EQ(o.text(), "Watch an ad to double your earnings");
  o.table->Run(0.4f);
  EXPECT_FALSE(o.loading().IsShown());
  EXPECT_EQ(o.text(), "No Ads found at this time!");
  EXPECT_EQ(o.table->Gold(), 2000);
  EXPECT_TRUE(o.offer().IsOpen());  // it stays open, showing its message
  // Watch again: the same road.
  o.table->PressOn(o.offer(), "rewardedBtn2");
  o.table->Run(3.5f);
  EXPECT_EQ(o.text(), "No Ads found at this time!");
  EXPECT_EQ(o.table->Gold(), 2000);
  // The close control.
  o.table->PressOn(o.offer(), "close");
  o.table->Run(0.3f);
  EXPECT_FALSE(o.offer().IsShown());
  EXPECT_FALSE(SetPanel::openPnl);
}

TEST(Offer, GivenTurkish_WhenNoAdIsFound_ThenABalanceBelowFiftyBecomesFifty) {
  struct Case {
    int gold, after;
  };
  for (Case c : {Case{30, 50}, Case{0, 50}, Case{49, 50}, Case{50, 50}, Case{2000, 2000}}) {
    Offer o(true, c.gold);
    o.Double();
    GoldManager::goldManager->SetLabels("7");  // the start panel's counter has come to rest
    EXPECT_EQ(o.text(), "Kazandıklarını ikiye katlamak için bir reklam izle.");
    EXPECT_EQ(AdsPanel::adsPanel->rewardedBtn2->text, "İzle");
    o.table->PressOn(o.offer(), "rewardedBtn2");
    o.table->Run(3.3f);
    EXPECT_EQ(o.text(), "Şuanda Reklam bulunamadı!");
    EXPECT_EQ(o.table->Gold(), c.after) << c.gold;
    std::string shown = c.gold < 50 ? "50" : "7";
    EXPECT_EQ(GoldManager::goldManager->goldTxt, shown) << c.gold;
    EXPECT_EQ(GoldManager::goldManager->goldCountTxt, shown) << c.gold;
  }
}

TEST(Offer, GivenTheWinPanel_WhenDoubleIsPressed_ThenTheCelebrationStops) {
  Offer o(false, 1000);
  FinishTheGame& f = o.table->finish();
  f.confettiPs.Play();
  f.firePs1.Play();
  o.Double();
  EXPECT_FALSE(f.confettiPs.IsPlaying());
  EXPECT_FALSE(f.firePs1.IsPlaying());
  EXPECT_EQ(WinPanel::winPanel->winPnlDoubleBtnTxt->text, "Double");
}

}  // namespace
}  // namespace fs::test
