// Two panels that tell the player something over the table: the loading cover shown during the
// game's timed waits, and the toast, a short message chosen by a code.
//
// The toast slides in from its resting place above the screen in `timeOfTravel` seconds, stays
// 3 s and slides back. One toast shows at a time: a message that arrives while one is showing is
// dropped, unless it is sent with ShowAfter, which waits for its turn. The slide runs in game
// time, so a time scale of 0 holds it where it is.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "engine/math.h"
#include "engine/scene.h"
#include "engine/sequence.h"
#include "shell/shared/self_reference.h"
#include "shell/shared/ui.h"

namespace fs {

// The message codes the game sends.
inline constexpr int kMsgNoStake = 15;        // a match started with no stake chosen
inline constexpr int kMsgNotInPlay = 18;      // redeal or restart outside trick play
inline constexpr int kMsgStakeReturned = 19;  // the stake of a match left unfinished came back
inline constexpr int kMsgGoldOwed = 20;       // gold the settings file had not taken was paid

// The text of a message code in one language; codes 19 and 20 name `returned` gold. Empty for a
// code that has no text.
std::string Notification_Text(int code, int returned, bool turkish);

// A full-screen cover over the table; while it is open the human's card input is held off.
class LoadingPanel : public eng::Component {
 public:
  static inline LoadingPanel* loadingPanel = nullptr;
  SelfReference<&loadingPanel> self_{this};

  ui::Panel* loadingPnl = nullptr;  // scene data

  // Creates the cover on `panel` (full screen, modal, closed).
  void Build(ui::Panel& panel);
  // Sets the panel-open flag and scales the cover open in 0.2 s.
  void OpenIt();
  // Clears the panel-open flag (whatever else is open) and scales the cover closed in 0.2 s.
  void CloseIt();
  void Update() override;
};

class NotificationPanel : public eng::Component {
 public:
  static inline NotificationPanel* notificationPanel = nullptr;
  SelfReference<&notificationPanel> self_{this};

  // Scene data.
  ui::Panel* notificationPnl = nullptr;
  ui::Label* notificationTxt = nullptr;
  float timeOfTravel = 0.3f;  // seconds of one slide

  float currentTime = 0;      // time elapsed in the running slide
  float normalizedValue = 0;  // currentTime / timeOfTravel of the last step
  std::string tx;             // the text of the last code chosen
  // Anchored positions: x from the screen's centre, y up from its bottom edge to the toast's top
  // edge, in reference pixels.
  eng::Vec3 endPos{0, 700, 0};    // shown
  eng::Vec3 startPos{0, 800, 0};  // resting, just above the screen
  bool p = false;                 // busy: a toast is showing
  int shown = 0;                  // toasts shown since the scene started
  std::deque<std::string> waiting;  // texts sent with ShowAfter, in turn

  // Creates the toast on `panel` (non-modal, at its resting place).
  void Build(ui::Panel& panel);
  // Shows message `code` in the current language (for code 19 with the stored "returnTheGold").
  // A code without a text shows the last text again. `txt` is not used.
  void ErrorMessage(int code, std::string_view txt = {});
  // As ErrorMessage, with the amount of code 19 given.
  void ShowCode(int code, int returned);
  // Shows txt unless a toast is showing (then the message is dropped).
  void ShowIt(const std::string& txt);
  // Shows txt now, or once the toasts showing and waiting before it have gone. Empty: nothing.
  void ShowAfter(const std::string& txt);
  void Update() override;

  eng::Vec3 AnchoredPosition() const;
  void SetAnchoredPosition(eng::Vec3 at);

 private:
  eng::Seq Slide();
  eng::Seq SlideOnce(eng::Vec3 from, eng::Vec3 to);
};

}  // namespace fs
