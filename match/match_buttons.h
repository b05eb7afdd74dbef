// The five buttons that drive a match: start (on the stake panel), continue and new game (on the
// result panel), redeal and restart (on the table, during trick play). Each is a component of its
// own with one handler, ClickIt, bound to its button in the scene; the button plays the button
// sound before the handler runs.
#pragma once

#include "engine/scene.h"
#include "engine/sequence.h"
#include "shell/shared/self_reference.h"
#include "shell/shared/ui.h"

namespace fs {

// The panel of the table's redeal and restart buttons, with their number badges.
class TableButtons : public eng::Component {
 public:
  static inline TableButtons* tableButtons = nullptr;
  SelfReference<&tableButtons> self_{this};
  ui::Panel* panel = nullptr;
  ui::Widget* reDistributionAgainNumberBg = nullptr;
  ui::Widget* startNewGameNumberBg = nullptr;
};

// Starts a match with the chosen stake.
class StartANewGameButtonClick : public eng::Component {
 public:
  void ClickIt();
};

// The next deal; refused while the match is over (the result panel opens 0.3 s before the match
// end swaps this button for the new-game button).
class ContinueButtonClick : public eng::Component {
 public:
  void ClickIt();
};

// After the match end: the result panel closes and the start panel opens.
class StartNewGameButtonClick1 : public eng::Component {
 public:
  void ClickIt();
};

// Whether a redeal or restart is refused now: outside trick play, or while a trick is being
// collected (a deal must never be both scored and redealt).
bool MatchButtons_Refused();

// Redeal during trick play: the table freezes under the loading cover and 3 s later the next
// dealer deals; free. Outside trick play: message 18.
class ReDistributionAgainButtonClick : public eng::Component {
 public:
  void ClickIt();

 private:
  eng::Seq AfterWait(float seconds);
};

// Restart during trick play: the stake is paid back at once; 3 s later the start panel opens.
// Outside trick play: message 18.
class StartNewGameButtonClick : public eng::Component {
 public:
  void ClickIt();

 private:
  eng::Seq AfterWait(float seconds);
};

}  // namespace fs
