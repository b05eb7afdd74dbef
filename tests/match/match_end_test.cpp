// The match end on the real table scene: the stake settled by seat (never by name), the win
// panel and its counter, the celebration's effects and sounds, and the start checks of the gold.
#include <gtest/gtest.h>

#include "engine/audio.h"
#include "match_test_support.h"

namespace fs {
namespace {

using test::Table;
using test::TableOptions;

// A match with stake 500 (Normal, row 1) from a balance of 1000, ended with the given totals as
// the deal end ends it: the result panel opens, then the match end runs.
std::unique_ptr<Table> EndWith(std::array<int, 4> totals, bool clash, bool audio = false, bool sound = true) {
  TableOptions o;
  // The choices are captured by value and handed to the store through this hook, so they are in
  // place for the whole match.
  o.before = [=](eng::KvStore& s) {
    s.SetInt("sound", sound ? 1 : 0);
    s.SetString("Name", "Deniz");
    // Seat 3 gets the human's stored name, so a settlement that looked up its seat by name would
    // pick the wrong one.
    if (clash) s.SetString("P3Name", "Deniz");
  };
  auto t = std::make_unique<Table>(o);
  // Audio is started just for the test that asks for it; the others run without a device.
  if (audio) t->app.InitAudio(true);
  EXPECT_TRUE(t->StartMatch(2, 1));
  // The stake is taken at the start: 1000 - 500 = 500. The payouts checked later are added to this
  // 500.
  EXPECT_EQ(t->Gold(), 500);
  // No deal is played; the totals go straight into the store. Seats count from 1 and the array
  // from 0, so seat 3 takes totals[2].
  for (int seat = 1; seat <= 4; ++seat) t->store().SetInt(Score_TotalKey(seat), totals[size_t(seat - 1)]);
  // This has to follow the loop above, since it gets no arguments and can only work from the
  // stored totals.
  PlayManager::playManager->winningPlayer();
  t->finish().WriteResult();
  FinishPanel::finishPanel->OpenIt();
  t->finish().FinishIt();
  // No time has run since FinishIt, so a caller's first Run measures its delays from the moment of
  // the match end.
  return t;
}

// One row of the settlement table. With 500 left after the stake, a win gives 500 + 4 * 500 =
// 2500, a tie on top 500 + 500 = 1000, and anything else leaves 500.
struct SettleCase {
  const char* name;
  std::array<int, 4> totals;
  bool clash;  // seat 3 carries the human's name
  int goldAfter;
  // False for a tie on top as well: the stake comes back, but there is no celebration.
  bool won;
};

TEST(MatchEnd, GivenFinalTotals_ThenTheHumanBySeatIsPaidFourTimesTheStakeTheStakeOrNothing) {
  // Only the order of the totals counts, not their sign: -100 beats -280, -300 and -500 and is
  // paid in full. The last three rows repeat a loss, a tie and a win with the shared name, and
  // must give the same gold as without it.
  const SettleCase cases[] = {
      {"alone on top", {900, 300, 200, 100}, false, 2500, true},
      {"tied on top with seat 3", {600, 100, 600, 50}, false, 1000, false},
      {"all four equal", {250, 250, 250, 250}, false, 1000, false},
      {"second", {300, 700, 0, 0}, false, 500, false},
      {"alone on top, every total negative", {-100, -300, -280, -500}, false, 2500, true},
      {"seat 3 named like the human wins", {300, 100, 700, 0}, true, 500, false},
      {"seat 3 named like the human ties the human", {700, 100, 700, 0}, true, 1000, false},
      {"the human on top, seat 3 named like it", {700, 100, 300, 0}, true, 2500, true},
  };
  for (const SettleCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = EndWith(c.totals, c.clash);
    EXPECT_EQ(t->Gold(), c.goldAfter);
    // Zero after a loss too. A stake left under this key would be paid back at the next table
    // start.
    EXPECT_EQ(t->store().GetInt("returnTheGold"), 0);
    EXPECT_EQ(t->store().GetInt("gameCount"), 1);
    EXPECT_FALSE(t->game().gameState);
    EXPECT_FALSE(t->finish().continueBtn->visible);
    EXPECT_TRUE(t->finish().newAGameBtn->visible);
    EXPECT_TRUE(PlayManager::playManager->winning.empty());
    // The panel opens about half a second later, so IsOpen could not tell the cases apart yet; the
    // closing state can.
    EXPECT_EQ(!t->winPanel().IsClosing(), c.won);  // opening
    EXPECT_EQ(t->app.world().IsActive(t->finish().player0Bg), c.won);
    EXPECT_EQ(t->finish().confettiPs.IsPlaying(), c.won);
    if (c.won) {
      // The award is the full payout, 4 * 500, and includes the stake. The net gain is 1500, from
      // 1000 to 2500.
      EXPECT_EQ(t->finish().awardWon, 2000);
      EXPECT_EQ(t->finish().player0NameTxt->text, "Deniz");
    }
    // An assert, because the lines below read the first element.
    ASSERT_EQ(t->rec.ends.size(), 1u);
    // The record holds the balance from before the stake was taken, 1000, not the 500 left during
    // the match.
    EXPECT_EQ(t->rec.ends[0].goldBefore, 1000);
    EXPECT_EQ(t->rec.ends[0].goldAfter, c.goldAfter);
    EXPECT_EQ(t->rec.ends[0].stake, 500);
  }
}

TEST(MatchEnd, GivenAWin_ThenTheWinPanelOpensIn05sAndCountsFrom0To2000In2s) {
  auto t = EndWith({900, 300, 200, 100}, false);
  WinPanel& win = *WinPanel::winPanel;
  // The flag is up from the match end on, although the panel itself is not open yet.
  EXPECT_TRUE(SetPanel::openPnl);
  EXPECT_EQ(win.winPnlGoldCountTxt->text, "0");
  // Just short of the half second; the next Run ends at 0.55 s, just past it. The two checks
  // enclose the delay.
  t->Run(0.45f);
  EXPECT_FALSE(win.winPnl->IsOpen());
  EXPECT_EQ(win.winPnlGoldCountTxt->text, "0");
  EXPECT_FALSE(win.confettiPs[0].IsPlaying());
  t->Run(0.1f);
  EXPECT_TRUE(win.winPnl->IsOpen());
  // A system that has stopped emitting still counts while its particles live, so the check does
  // not depend on how long a burst lasts.
  for (const auto& ps : win.confettiPs) EXPECT_TRUE(ps.IsPlaying() || ps.HasLiveParticles());
  t->Run(1.0f);
  int mid = std::stoi(win.winPnlGoldCountTxt->text);
  EXPECT_GT(mid, 1000);  // OutQuad: three quarters of the way at half time
  EXPECT_LT(mid, 2000);
  // 2.65 s in all, a little past the 0.5 s delay plus the 2 s count.
  t->Run(1.1f);
  EXPECT_EQ(win.winPnlGoldCountTxt->text, "2000");
  // The table's gold labels are not refreshed by the award; the start panel's counter will be.
  EXPECT_EQ(GoldManager::goldManager->goldTxt, "500");
  ASSERT_TRUE(win.winPnl->Click("close"));
  // The flag drops with the click, while the panel is still closing; the panel is gone only after
  // the Run below.
  EXPECT_FALSE(SetPanel::openPnl);
  EXPECT_FALSE(win.winPnl->Click("close"));  // closing: a second click does nothing
  t->Run(0.3f);
  EXPECT_FALSE(win.winPnl->IsShown());
}

TEST(MatchEnd, GivenAWin_ThenFireworksStartAfter03sAndTheResultPanelsEffectsStopAfter15s) {
  auto t = EndWith({900, 300, 200, 100}, false);
  FinishTheGame& f = t->finish();
  EXPECT_TRUE(f.confettiPs.IsPlaying());
  EXPECT_FALSE(f.firePs1.IsPlaying());
  t->Run(0.25f);
  EXPECT_FALSE(f.firePs1.IsPlaying());
  t->Run(0.1f);
  EXPECT_TRUE(f.firePs1.IsPlaying());
  EXPECT_TRUE(f.firePs2.IsPlaying());
  // 14.85 s in all, just before the stop. The next Run reaches 15.15 s, just after it.
  t->Run(14.5f);
  EXPECT_TRUE(f.firePs1.HasLiveParticles());
  t->Run(0.3f);
  // Emission has ended and no particle is left, so the effects are cleared at the stop and do not
  // fade out past it.
  for (const eng::ParticleSystem* ps : {&f.firePs1, &f.firePs2, &f.confettiPs}) {
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_FALSE(ps->HasLiveParticles());
  }
}

TEST(MatchEnd, GivenSoundOnOrOff_ThenApplauseAndConfettiSoundFollowTheSwitchAndTheEffectsRunEither) {
  for (bool sound : {true, false}) {
    SCOPED_TRACE(sound ? "sound on" : "sound off");
    auto t = EndWith({900, 300, 200, 100}, false, /*audio=*/true, sound);
    eng::Audio* audio = t->app.audio();
    // The skip leaves the whole test, not just this pass of the loop.
    if (!audio || !audio->IsAvailable()) GTEST_SKIP() << "no audio device, even the dummy one";
    EXPECT_EQ(audio->PlayingCount(eng::Sfx::Applause) > 0, sound);
    t->Run(0.55f);
    // By now the win panel is open, and its confetti sound comes with it; the applause above was
    // already due at the match end.
    EXPECT_EQ(audio->PlayingCount(eng::Sfx::Confetti) > 0, sound);
    EXPECT_TRUE(WinPanel::winPanel->confettiPs[3].IsPlaying() || WinPanel::winPanel->confettiPs[3].HasLiveParticles());
    // The new-game road stops the applause.
    ASSERT_TRUE(t->winPanel().Click("close"));
    // The win panel has to be gone before the result panel below it is clicked.
    t->Run(0.3f);
    ASSERT_TRUE(t->resultPanel().Click("newGame"));
    t->Run(0.2f);
    EXPECT_EQ(audio->PlayingCount(eng::Sfx::Applause), 0);
    EXPECT_FALSE(t->finish().firePs1.IsPlaying());
  }
}

// ----- the gold check of a new match -----------------------------------------------------------

TableOptions Gold(int gold, int mode, int stake) {
  // The options leave this function together with the hook, so the hook must hold copies of the
  // arguments, not references.
  TableOptions o;
  o.before = [=](eng::KvStore& s) {
    s.SetInt("goldCount", gold);
    s.SetInt("gameMode", mode);
    s.SetInt("betAmount", stake);
  };
  return o;
}

TEST(StartCheck, GivenGoldEqualToTheStake_ThenTheMatchStartsAndLeavesZero) {
  Table t(Gold(50, 1, 50));
  ASSERT_TRUE(t.RunUntil([&] { return t.StartPanelReady(); }, 2));
  ASSERT_TRUE(t.bet().betPnl->Click("startNewGame"));
  EXPECT_EQ(t.rec.starts.size(), 1u);
  EXPECT_EQ(t.Gold(), 0);
  // The stake stays noted here while the match is unfinished, for the refund at a later table
  // start.
  EXPECT_EQ(t.store().GetInt("returnTheGold"), 50);
  EXPECT_EQ(GoldManager::goldManager->goldTxt, "0");
}

TEST(StartCheck, GivenGold40AndStake50_ThenTheFirstPressTopsUpTo1000AndTheSecondStartsLeaving950) {
  Table t(Gold(40, 1, 50));
  ASSERT_TRUE(t.RunUntil([&] { return t.StartPanelReady(); }, 2));
  // Without this wait the counter would still be between 0 and 40, and the check that it keeps its
  // value would have no fixed number.
  t.Run(1.1f);  // the counter has counted to 40
  ASSERT_FLOAT_EQ(GoldManager::goldManager->GetCnt(), 40);
  // This press only raises the gold. The second one takes the stake: 1000 - 50 = 950.
  ASSERT_TRUE(t.bet().betPnl->Click("startNewGame"));
  EXPECT_TRUE(t.rec.starts.empty());
  EXPECT_EQ(t.Gold(), 1000);
  EXPECT_EQ(GoldManager::goldManager->goldTxt, "1000");
  EXPECT_EQ(GoldManager::goldManager->goldCountTxt, "1000");
  EXPECT_FLOAT_EQ(GoldManager::goldManager->GetCnt(), 40);  // the counter keeps its value
  EXPECT_EQ(t.toast().shown, 0);
  EXPECT_TRUE(t.bet().betPnl->IsOpen());
  ASSERT_TRUE(t.bet().betPnl->Click("startNewGame"));
  EXPECT_EQ(t.rec.starts.size(), 1u);
  EXPECT_EQ(t.Gold(), 950);
}

TEST(StartCheck, GivenGold60AndStake100_ThenThePressDoesNothingAtAll) {
  Table t(Gold(60, 1, 100));
  ASSERT_TRUE(t.RunUntil([&] { return t.StartPanelReady(); }, 2));
  // The click itself is accepted; it is the gold check behind it that refuses. Unlike the 40 of
  // the test above, 60 is not topped up.
  ASSERT_TRUE(t.bet().betPnl->Click("startNewGame"));
  EXPECT_TRUE(t.rec.starts.empty());
  EXPECT_EQ(t.Gold(), 60);
  EXPECT_EQ(t.store().GetInt("returnTheGold"), 0);
  EXPECT_EQ(t.toast().shown, 0);
  EXPECT_TRUE(t.bet().betPnl->IsOpen());
}

TEST(StartCheck, GivenNoStakeChosen_ThenMessage15AndNothingIsTaken) {
  Table t(Gold(1000, 1, 100));
  ASSERT_TRUE(t.RunUntil([&] { return t.StartPanelReady(); }, 2));
  ASSERT_TRUE(t.bet().betPnl->Click("2"));  // Normal: the stored 100 is none of its stakes
  // Makes sure the change of mode really dropped the choice, or the press below would test
  // something else.
  ASSERT_FALSE(t.bet().GetBetChoose());
  ASSERT_TRUE(t.bet().betPnl->Click("startNewGame"));
  EXPECT_EQ(t.toast().tx, "You did not choose the bet amount!");
  EXPECT_TRUE(t.rec.starts.empty());
  EXPECT_EQ(t.Gold(), 1000);
  EXPECT_EQ(t.store().GetInt("returnTheGold"), 0);
}

}  // namespace
}  // namespace fs
