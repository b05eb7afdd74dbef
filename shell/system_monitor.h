// The watchdog timer and the memory monitor, the two native plugins that watch over the game
// on Android, and the stop screen shown while memory is low.
//
// The watchdog is started with the current activity at scene start and on every resume, gets
// a heartbeat every 6th frame whatever the game-time scale (also while it is stopped), and is
// stopped on pause, on quit and when memory runs low. The memory monitor is asked every frame;
// low memory stops the watchdog and opens the stop screen, which halts game time once it is
// open; memory no longer low sets game time going, starts the watchdog and closes the screen.
//
// Off Android (this desktop build) the start, heartbeat, stop and memory check do nothing; the
// stop screen and its button still work. No pause button is bound here: a stop screen opened by
// it would say memory is short when it is not, and it has no way back.
#pragma once

#include <memory>

#include "engine/scene.h"
#include "platform/phone.h"
#include "shell/shared/self_reference.h"
#include "shell/shared/ui.h"

namespace fs {

inline constexpr int kLayerStopScreen = 1650;  // above the table buttons: the whole game stops behind it

class SetWatchdogTime : public eng::Component {
 public:
  static inline SetWatchdogTime* setWatchdogTime = nullptr;
  SelfReference<&setWatchdogTime> self_{this};

  eng::PhoneActivity activity;                 // read at every start of the timer
  std::unique_ptr<eng::WatchdogPlugin> alert;  // the latest plugin object made
  int i = 0;                                   // frames toward the next heartbeat, 0 to 5

  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override { StopTimer(); }

  void StartTimer();
  void SetItsOk();
  void StopTimer();
};

class SystemMonitorManager : public eng::Component {
 public:
  static inline SystemMonitorManager* systemMonitorManager = nullptr;
  SelfReference<&systemMonitorManager> self_{this};

  eng::PhoneActivity currentActivity;
  std::unique_ptr<eng::MemoryMonitorPlugin> systemMonitor;  // made once at scene start
  bool pnl = false;  // the monitor has stopped the game for low memory

  void Start() override;
  void Update() override { CheckIt(); }
  void CheckIt();
};

class PausePanel : public eng::Component {
 public:
  static inline PausePanel* pausePanel = nullptr;
  SelfReference<&pausePanel> self_{this};

  // Scene data.
  ui::Panel* pausePnl = nullptr;
  ui::Label* pauseTxt = nullptr;
  ui::Label* pauseTxt1 = nullptr;
  ui::Button* playBtnTxt = nullptr;  // the stop screen's button, with its label

  void Build(ui::Panel& panel);
  // The texts, then the screen scaled open in 0.3 s; once open, game time stops.
  void OpenIt();
  // The screen scaled closed in 0.1 s; an opening still under way is cancelled first.
  void CloseIt();
  void PauseTheGame();
  void Update() override;
};

// The stop screen's button: the click, then the memory check at once.
struct PlayButtonClick {
  static void ClickIt();
};

// A pause button would call this: trick play off and the stop screen open. None is bound here.
struct PauseButtonClick {
  static void ClickIt();
};

// Adds the stop screen, the watchdog and the memory monitor to a scene, in that start order.
void SystemMonitor_Add(eng::World& world);

}  // namespace fs
