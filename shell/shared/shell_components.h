// Small shared services of the table screen: the language flag, the sound switch with its
// effects, the panel-open flag, and the first-run defaults of the stored settings.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/audio.h"
#include "engine/scene.h"
#include "shell/shared/self_reference.h"

namespace fs {

// Picks the Turkish or the English text of a pair by the language flag.
std::string_view Tr(std::string_view turkish, std::string_view english);

class LanguageControl : public eng::Component {
 public:
  static inline LanguageControl* languageControl = nullptr;
  SelfReference<&languageControl> self_{this};
  // true: Turkish texts; false: English. Chosen once from the system language.
  static inline bool tr = false;
  explicit LanguageControl(bool turkish) { tr = turkish; }

  // The five column titles of the human's score row.
  std::string p1TrumpIconTxt, p1TenderTitle, p1OpenedNumberTitle, p1TakenNumberTitle, p1TakesCountTitle;
  void Start() override;
};

// Writes the first-run default of every stored key that is still absent.
class SetPlayerPrefs : public eng::Component {
 public:
  void Start() override;
};

class AudioControl : public eng::Component {
 public:
  static inline AudioControl* audioControl = nullptr;
  SelfReference<&audioControl> self_{this};

  bool audioS = false;  // sound effects on; (stored "sound" == 1) after every SetAudio
  void Start() override { SetAudio(); }
  void SetAudio();

  // One-shots, each silent while sound is off.
  void PlayPaper();    // the human touching or picking up a card, 0.8
  void PlayPaper1();   // a trick gathered, 0.8
  void PlayKnock();    // a slammed card lands, 0.8
  void PlayBrush();    // a pass in the auction, 1.0
  void PlayButton();   // every button, 0.8
  void PlayApplause(); // a match won, 0.8
  void PlayConfetti(); // the win panel's counter, 0.8
  void StopApplause();

 private:
  void Play(eng::Sfx sfx, float volume);
};

namespace ui {
class Panel;
struct Button;
}  // namespace ui

// The sound button: its picture follows the stored "sound" (1 on, anything else off).
class SoundControl : public eng::Component {
 public:
  static inline SoundControl* soundControl = nullptr;
  SelfReference<&soundControl> self_{this};

  ui::Button* soundBtn = nullptr;  // scene data
  void Start() override { ShowState(); }
  // Flips the stored switch: 1 becomes 0, anything else 1.
  void SetSound();
  void ShowState();
};

// The sound button's handler: the button sound (by the switch before the click), then the switch.
struct SoundButtonClick {
  static void ClickIt();
};

// Adds the sound button to the table, at the top right under the gold.
void SoundControl_AddButton(eng::World& world);

class SetPanel : public eng::Component {
 public:
  static inline SetPanel* setPanel = nullptr;
  SelfReference<&setPanel> self_{this};
  // A modal panel is open: the human's card input ignores touches. Written through Open and
  // Close only.
  static inline bool openPnl = false;
  SetPanel() { Close(); }

  // Every modal panel's opening sets the flag. One flag, not a count: a second panel opened over
  // a first sets it again.
  static void Open() { openPnl = true; }
  // Every panel's closing clears it, even while another panel is still shown; so do the per-deal
  // reset and the new match, the next deal and the redeal.
  static void Close() { openPnl = false; }

  // A modal panel's OpenIt and CloseIt: the flag, then the panel (if there is one) scaled open or
  // closed over `seconds`.
  static void OpenPanel(ui::Panel* panel, float seconds, std::function<void()> onOpened = nullptr);
  static void ClosePanel(ui::Panel* panel, float seconds);
};

}  // namespace fs
