// The watchdog and the memory monitor on the Android road (the platform layer told it is
// Android, a fake phone behind it), through the real table scene on the hand-driven clock: the
// heartbeat, start and stop on pause, resume, quit and low memory, the stop screen halting game
// time and its edge cases; and off Android, where none of it calls the phone.
#include <gtest/gtest.h>

#include <memory>

#include "engine/trap.h"
#include "shell/system_monitor.h"
#include "tests/match/match_test_support.h"
#include "tests/support/fake_phone.h"

namespace fs::test {
namespace {

struct AndroidTable {
  FakePhone phone;  // made before the table and gone after it
  std::unique_ptr<Table> table;
  explicit AndroidTable(bool android = true, bool monitorFails = false) {
    phone.android = android;
    phone.monitorFails = monitorFails;
    table = std::make_unique<Table>();
    table->seat1Auto = false;
  }
  ~AndroidTable() { table.reset(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) table->app.Step(kFrame);
  }
  ui::Panel& stop() { return *PausePanel::pausePanel->pausePnl; }
  float timeScale() { return table->app.clock().timeScale; }
};

TEST(Watchdog, GivenAndroid_WhenTheTableRuns_ThenTheWatchdogStartsWithTheActivityAndBeatsEverySixthFrameWhateverTheTimeScale) {
  AndroidTable t;
  // The scene was built; its components start in the first frame.
  ASSERT_EQ(t.phone.watchdog.size(), 0u);
  t.Frames(1);
  ASSERT_EQ(t.phone.watchdog.size(), 1u);
  EXPECT_EQ(t.phone.watchdog[0].method, "startTimer");
  EXPECT_EQ(t.phone.watchdog[0].activity, 42u);
  t.Frames(4);
  EXPECT_EQ(t.phone.Count("setItsOk"), 0);
  t.Frames(1);  // the 6th frame after the start
  EXPECT_EQ(t.phone.Count("setItsOk"), 1);
  EXPECT_EQ(t.phone.watchdog.back().activity, 0u);
  t.table->app.clock().timeScale = 0;
  t.Frames(60);
  EXPECT_EQ(t.phone.Count("setItsOk"), 11);
  t.table->app.clock().timeScale = 1;
  // Stopped, it still gets its heartbeats.
  t.table->app.SetApplicationPaused(true);
  EXPECT_EQ(t.phone.Last(), "stopTimer");
  t.Frames(12);
  EXPECT_EQ(t.phone.Count("setItsOk"), 13);
  // Every call goes through a plugin object of its own.
  EXPECT_EQ(t.phone.watchdogObjects, int(t.phone.watchdog.size()));
}

TEST(Watchdog, GivenAndroid_WhenTheAppPausesResumesAndQuits_ThenTheWatchdogStopsStartsAndStops) {
  AndroidTable t;
  t.Frames(2);
  t.table->app.SetApplicationPaused(true);
  EXPECT_EQ(t.phone.Last(), "stopTimer");
  t.table->app.SetApplicationPaused(true);  // no change, no call
  EXPECT_EQ(t.phone.Count("stopTimer"), 1);
  t.table->app.SetApplicationPaused(false);
  EXPECT_EQ(t.phone.Last(), "startTimer");
  EXPECT_EQ(t.phone.watchdog.back().activity, 42u);
  EXPECT_EQ(t.phone.Count("startTimer"), 2);
  t.table->app.ApplicationQuit();
  EXPECT_EQ(t.phone.Last(), "stopTimer");
  t.table->app.ApplicationQuit();  // once per app
  EXPECT_EQ(t.phone.Count("stopTimer"), 2);
}

TEST(MemoryMonitor, GivenAndroid_WhenTheTableRuns_ThenTheMonitorIsMadeWithTheActivityAndAskedEveryFrame) {
  AndroidTable t;
  t.Frames(10);
  EXPECT_EQ(t.phone.monitorsMade, 1);
  EXPECT_EQ(t.phone.monitorActivity, 42u);
  EXPECT_EQ(t.phone.memoryChecks, 10);
  EXPECT_FALSE(t.stop().IsShown());
}

TEST(MemoryMonitor, GivenLowMemoryForManyFrames_WhenItPasses_ThenTheStopScreenOpenedOnceHaltedGameTimeAndCloses) {
  AndroidTable t;
  ASSERT_TRUE(t.table->RunUntil([&] { return t.table->StartPanelReady(); }, 5));
  t.phone.memoryLow = true;
  t.Frames(60);
  EXPECT_TRUE(t.stop().IsOpen());
  EXPECT_TRUE(SystemMonitorManager::systemMonitorManager->pnl);
  EXPECT_EQ(t.phone.Count("stopTimer"), 1);
  EXPECT_EQ(t.timeScale(), 0.0f);
  EXPECT_TRUE(SetPanel::openPnl);
  EXPECT_EQ(PausePanel::pausePanel->pauseTxt->text, "Game stopped because there is not enough RAM in the device!");
  EXPECT_EQ(PausePanel::pausePanel->playBtnTxt->text, "Try again");
  // Game time stands still: waits and animations do not move; the per-frame checks go on.
  double at = t.table->app.clock().time;
  int checks = t.phone.memoryChecks;
  t.Frames(120);
  EXPECT_EQ(t.table->app.clock().time, at);
  EXPECT_EQ(t.phone.memoryChecks, checks + 120);
  EXPECT_EQ(t.phone.Count("stopTimer"), 1);

  // The stop screen's button while memory is still low changes nothing.
  t.table->PressOn(t.stop(), "play");
  t.Frames(2);
  EXPECT_TRUE(t.stop().IsOpen());
  EXPECT_EQ(t.timeScale(), 0.0f);

  int starts = t.phone.Count("startTimer");
  t.phone.memoryLow = false;
  t.Frames(1);
  EXPECT_EQ(t.timeScale(), 1.0f);
  EXPECT_EQ(t.phone.Count("startTimer"), starts + 1);
  EXPECT_FALSE(SystemMonitorManager::systemMonitorManager->pnl);
  t.Frames(12);
  EXPECT_FALSE(t.stop().IsShown());
  EXPECT_GT(t.table->app.clock().time, at);
}

TEST(MemoryMonitor, GivenTheStopScreenOpen_WhenItsButtonIsPressedWithMemoryBack_ThenTheCheckRunsAtOnce) {
  AndroidTable t;
  t.Frames(2);
  t.phone.memoryLow = true;
  t.Frames(30);
  ASSERT_TRUE(t.stop().IsOpen());
  t.phone.memoryLow = false;
  int checks = t.phone.memoryChecks;
  t.table->PressOn(t.stop(), "play");
  t.Frames(1);
  // The press is handled before the frame's own check: two checks in that frame.
  EXPECT_EQ(t.phone.memoryChecks, checks + 2);
  EXPECT_EQ(t.timeScale(), 1.0f);
  EXPECT_TRUE(t.stop().IsClosing());
}

TEST(MemoryMonitor, GivenLowMemory_WhenMemoryComesBackWithinTheOpening_ThenTheGameRunsAndTheScreenIsClosed) {
  AndroidTable t;
  t.Frames(2);
  t.phone.memoryLow = true;
  t.Frames(6);  // 0.1 s into the 0.3 s opening
  ASSERT_TRUE(t.stop().IsShown());
  ASSERT_FALSE(t.stop().IsOpen());
  t.phone.memoryLow = false;
  t.Frames(60);
  EXPECT_EQ(t.timeScale(), 1.0f);
  EXPECT_FALSE(t.stop().IsShown());
  EXPECT_FALSE(SetPanel::openPnl);
}

TEST(MemoryMonitor, GivenAnotherPanelOpen_WhenTheStopScreenCloses_ThenThePanelFlagIsClear) {
  AndroidTable t;
  ASSERT_TRUE(t.table->RunUntil([&] { return t.table->StartPanelReady(); }, 5));
  ASSERT_TRUE(SetPanel::openPnl);  // the start panel
  t.phone.memoryLow = true;
  t.Frames(30);
  t.phone.memoryLow = false;
  t.Frames(30);
  EXPECT_FALSE(SetPanel::openPnl);
  EXPECT_TRUE(t.table->bet().betPnl->IsShown());
}

TEST(MemoryMonitor, GivenTheStopScreenShown_WhenTheAppPausesAndResumes_ThenTheWatchdogStartsAgainAndTheScreenStays) {
  AndroidTable t;
  t.Frames(2);
  t.phone.memoryLow = true;
  t.Frames(30);
  int starts = t.phone.Count("startTimer");
  t.table->app.SetApplicationPaused(true);
  t.table->app.SetApplicationPaused(false);
  EXPECT_EQ(t.phone.Count("startTimer"), starts + 1);
  t.Frames(30);
  EXPECT_TRUE(t.stop().IsOpen());
  EXPECT_EQ(t.timeScale(), 0.0f);
}

TEST(MemoryMonitor, GivenAMonitorThatCouldNotBeMade_WhenFramesRun_ThenEachCheckFailsThroughTheTrap) {
  AndroidTable t(true, /*monitorFails=*/true);
  int before = eng::Trap_Count();
  t.Frames(3);
  EXPECT_EQ(eng::Trap_Count(), before + 3);
  EXPECT_FALSE(t.stop().IsShown());
}

TEST(StopScreen, GivenOffAndroid_ThenNothingCallsThePhoneAndTheStopScreenStillWorks) {
  AndroidTable t(/*android=*/false);
  t.phone.memoryLow = true;
  ASSERT_TRUE(t.table->RunUntil([&] { return t.table->StartPanelReady(); }, 5));
  t.table->app.SetApplicationPaused(true);
  t.table->app.SetApplicationPaused(false);
  EXPECT_TRUE(t.phone.watchdog.empty());
  EXPECT_EQ(t.phone.monitorsMade, 0);
  EXPECT_EQ(t.phone.memoryChecks, 0);
  EXPECT_FALSE(t.stop().IsShown());
  // A pause button would open it (none is bound here): trick play off, game time stopped.
  PauseButtonClick::ClickIt();
  t.Frames(30);
  EXPECT_TRUE(t.stop().IsOpen());
  EXPECT_EQ(t.timeScale(), 0.0f);
  EXPECT_FALSE(t.table->game().gameState);
  PausePanel::pausePanel->CloseIt();
  t.table->app.clock().timeScale = 1;
}

TEST(StopScreen, GivenTurkish_WhenTheStopScreenOpens_ThenItShowsItsTurkishTexts) {
  FakePhone phone;
  phone.android = false;
  TableOptions o;
  o.turkish = true;
  Table table(o);
  PausePanel::pausePanel->OpenIt();
  EXPECT_EQ(PausePanel::pausePanel->pauseTxt->text, "Cihazda yeterli RAM olmadığından dolayı Oyun durduruldu!");
  EXPECT_EQ(PausePanel::pausePanel->pauseTxt1->text,
            "Devam etmeden önce cihazınızdaki açık uygulamaları kapatarak bellekte yer açın.");
  EXPECT_EQ(PausePanel::pausePanel->playBtnTxt->text, "Yeniden dene");
  PausePanel::pausePanel->CloseIt();
}

}  // namespace
}  // namespace fs::test
