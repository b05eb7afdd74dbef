/*
 * Sends heartbeats to the watchdog plugin and stops the game while the memory monitor reports low
 * memory. CheckIt compares each answer with pnl and acts on a change only, switching the watchdog
 * and the stop screen together. The components reach one another through their static pointers, so
 * all three must exist when the memory state changes.
 */
#include "shell/system_monitor.h"

#include "shell/shared/game_context.h"
#include "shell/shared/shell_components.h"
#include "shell/shared/start_the_game.h"

namespace fs {

// ----- the watchdog -------------------------------------------------------------------------

void SetWatchdogTime::Start() {
  i = 0;
  StartTimer();
}

void SetWatchdogTime::Update() {
  // Per frame, so game time stopped or not.
  if (++i >= 6) {
    // Counting restarts from 0, so heartbeats fall on updates 6, 12, 18 and so on after Start.
    i = 0;
    SetItsOk();
  }
}

void SetWatchdogTime::OnApplicationPause(bool paused) {
  if (paused)
    StopTimer();
  else
    StartTimer();
}

void SetWatchdogTime::StartTimer() {
  if (!eng::Platform_IsAndroid()) return;
  eng::Phone& phone = eng::Phone_Current();
  activity = phone.CurrentActivity();
  alert = phone.NewWatchdog();
  alert->CallStatic("startTimer", &activity);
}

void SetWatchdogTime::SetItsOk() {
  if (!eng::Platform_IsAndroid()) return;
  alert = eng::Phone_Current().NewWatchdog();
  alert->CallStatic("setItsOk", nullptr);
}

void SetWatchdogTime::StopTimer() {
  if (!eng::Platform_IsAndroid()) return;
  alert = eng::Phone_Current().NewWatchdog();
  alert->CallStatic("stopTimer", nullptr);
}

// ----- the memory monitor -------------------------------------------------------------------

void SystemMonitorManager::Start() {
  pnl = false;
  if (!eng::Platform_IsAndroid()) return;
  // Nothing is reported here: a monitor that cannot be made fails the first check instead.
  try {
    eng::Phone& phone = eng::Phone_Current();
    // The activity comes first because the monitor is made from it.
    currentActivity = phone.CurrentActivity();
    systemMonitor = phone.NewMemoryMonitor(currentActivity);
  } catch (...) {
    systemMonitor.reset();
  }
}

void SystemMonitorManager::CheckIt() {
  if (!eng::Platform_IsAndroid()) return;
  if (!systemMonitor) throw std::runtime_error("the memory monitor could not be made");
  bool low = systemMonitor->CallBool("isMemoryLow");
  // pnl makes this fire once per change: answers false, true, true, false open the screen on the
  // second check, do nothing on the third and close it on the fourth.
  if (low && !pnl) {
    pnl = true;
    Required(SetWatchdogTime::setWatchdogTime).StopTimer();
    Required(PausePanel::pausePanel).OpenIt();
  } else if (!low && pnl) {
    pnl = false;
    // The scale is 0 if the screen had finished opening and untouched if it had not; setting it to
    // 1 covers both, whatever it was before the stop.
    Game_App().clock().timeScale = 1;
    Required(SetWatchdogTime::setWatchdogTime).StartTimer();
    Required(PausePanel::pausePanel).CloseIt();
  }
}

// ----- the stop screen ----------------------------------------------------------------------

void PausePanel::Build(ui::Panel& panel) {
  pausePnl = &panel;
  panel.rect = {240, 170, 800, 380};
  pauseTxt = &panel.Add<ui::WrappedLabel>("pauseTxt", {50, 36, 700, 110});
  pauseTxt->size = 30;
  pauseTxt->bold = true;
  pauseTxt->color = ui::style::kTitle;
  pauseTxt1 = &panel.Add<ui::WrappedLabel>("pauseTxt1", {60, 158, 680, 90});
  pauseTxt1->size = 22;
  playBtnTxt = &panel.Add<ui::Button>("play", {260, 282, 280, 64});
  playBtnTxt->textSize = 24;
  // ClickIt plays the click itself, so the button's own sound is off; otherwise one press would
  // sound twice.
  playBtnTxt->playSound = false;
  playBtnTxt->onClick = [] { PlayButtonClick::ClickIt(); };
}

void PausePanel::OpenIt() {
  SetPanel::Open();
  if (pauseTxt)
    pauseTxt->text = Tr("Cihazda yeterli RAM olmadığından dolayı Oyun durduruldu!",
                        "Game stopped because there is not enough RAM in the device!");
  if (pauseTxt1)
    pauseTxt1->text = Tr("Devam etmeden önce cihazınızdaki açık uygulamaları kapatarak bellekte yer açın.",
                         "Free up memory by closing any open apps on your device before continuing.");
  // The texts are set at each opening rather than in Build, so they follow the language Tr uses at
  // that moment.
  if (playBtnTxt) playBtnTxt->text = Tr("Yeniden dene", "Try again");
  if (pausePnl) pausePnl->Open(0.3f, [this] { PauseTheGame(); });
  eng::Redraw_Request();
}

void PausePanel::CloseIt() {
  // Closing kills the opening tween, so its completion never stops game time afterwards.
  SetPanel::ClosePanel(pausePnl, 0.1f);
}

void PausePanel::PauseTheGame() { Game_App().clock().timeScale = 0; }

void PausePanel::Update() {
  // The screen stays drawn while game time stands still.
  if (pausePnl && pausePnl->IsShown()) eng::Redraw_Request();
}

// With memory still low, pnl is already true and CheckIt changes nothing, so the screen stays;
// once memory has recovered, the same call resumes the game.
void PlayButtonClick::ClickIt() {
  ui::PlayButtonSound();
  Required(SystemMonitorManager::systemMonitorManager).CheckIt();
}

void PauseButtonClick::ClickIt() {
  ui::PlayButtonSound();
  if (auto* game = StartTheGame::startTheGame) game->gameState = false;
  Required(PausePanel::pausePanel).OpenIt();
}

void SystemMonitor_Add(eng::World& w) {
  eng::ObjectId o = w.Create("SystemMonitor");
  // Build links the panel before the monitor, which may open it, is added.
  w.AddComponent<PausePanel>(o).Build(ui::Panel_Add(w, o, "pausePnl", kLayerStopScreen));
  w.AddComponent<SetWatchdogTime>(o);
  w.AddComponent<SystemMonitorManager>(o);
}

}  // namespace fs
