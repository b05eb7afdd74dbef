// The table screen's part of the advertising layer: the service's start, and the offer panel
// that the win panel's double button opens. The offer's watch button covers the table with the
// loading panel for 3 s and then tells that no ad was found: no ad is ever requested or shown,
// so the offer pays nothing (in Turkish a balance below 50 is raised to 50).
#pragma once

#include "engine/scene.h"
#include "engine/sequence.h"
#include "shell/shared/self_reference.h"
#include "shell/shared/ui.h"

namespace fs {

// Above the win panel, under the loading cover.
inline constexpr int kLayerAdsPanel = 1450;

class AdmobManager : public eng::Component {
 public:
  static inline AdmobManager* admobManager = nullptr;
  SelfReference<&admobManager> self_{this};

  // Starts the advertising service, its events on the main thread.
  void Start() override;
  // The service's completions arrive here.
  void Update() override;
  // The watch button: no ad at hand, so the loading panel and the 3 s wait.
  void UserChoseToWatchAd();

 private:
  eng::Seq CheckAds();
};

class AdsPanel : public eng::Component {
 public:
  static inline AdsPanel* adsPanel = nullptr;
  SelfReference<&adsPanel> self_{this};

  // Scene data.
  ui::Panel* adsPnl1 = nullptr;
  ui::Label* adsPnlTxt1 = nullptr;
  ui::Button* rewardedBtn1 = nullptr;  // the first form's watch button (that form is never opened)
  ui::Button* rewardedBtn2 = nullptr;  // the double offer's watch button

  // Creates the panel's text, watch buttons and close control on `panel` (closed).
  void Build(ui::Panel& panel);
  // Opens the offer panel; p = 2 is the offer to double the winnings.
  void OpenIt1(int p);
  // The close control: clears the panel-open flag and scales the panel closed in 0.2 s.
  void CloseIt1();
};

// The offer's watch button. It plays no button sound.
struct RewardedButtonClick {
  static void ClickIt();
};

// The win panel's double button: the celebration stops and the double offer opens. No button
// sound.
struct DoubleButtonClick {
  static void ClickIt();
};

// Adds the advertising manager and the offer panel to the table scene.
void AdsScene_Add(eng::World& world);

}  // namespace fs
