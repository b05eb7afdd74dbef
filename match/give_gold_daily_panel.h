// The seven-day daily gift: a panel opened by the gold button, from which the player takes 1000
// gold once a day over a window of seven days, and 7000 more after taking all seven of one window.
//
// The window lives in the stored settings: "giveGoldDaily1".."giveGoldDaily7" (1 when day k was
// taken) and "giveGoldDaily1Dtm".."giveGoldDaily7Dtm" (day k's date, a date text). Opening the
// panel replaces a window whose seventh day has passed (or whose day 7 date cannot be read) and
// decides which day can be taken, by the rules of match/rules/daily_gift.h; a panel left open
// keeps its buttons as they were set then, except that a day just taken is disabled at once.
//
// Taking a day is one write: the day's mark with its 1000, and on the seventh day of a completed
// window the 7000 bonus too, so a kill at any moment neither pays a day twice nor loses the
// bonus. The bonus is still shown 2.1 s later, when the day's 2 s counters have ended: the
// table's gold jumps by it, the panel's balance counts up and the bonus banner opens.
#pragma once

#include <array>

#include "engine/scene.h"
#include "shell/shared/self_reference.h"
#include "shell/shared/ui.h"

namespace fs {

class GiveGoldDailyPanel : public eng::Component {
 public:
  static inline GiveGoldDailyPanel* giveGoldDailyPanel = nullptr;
  SelfReference<&giveGoldDailyPanel> self_{this};

  // Scene data; index k-1 is day k.
  ui::Panel* giveGoldDailyPnl = nullptr;
  std::array<ui::Button*, 7> giveGoldDailyPnlBtn{};       // a day is takeable while its button is interactable
  std::array<ui::Label*, 7> giveGoldDailyPnlTitleTxt{};   // "1. DAY" ..
  std::array<ui::Label*, 7> giveGoldDailyPnlCounttTxt{};  // the day's amount: "1000", or "0" once taken
  std::array<ui::Label*, 7> giveGoldDailyPnlBtnTxt{};     // the day button's label
  ui::Label* giveGoldDailyPnlGoldCountTxt = nullptr;      // the balance shown on the panel
  ui::Button* closeBtn = nullptr;
  std::array<ui::Box*, 7> dayFrame{};  // the bright frame round a day that can be taken now
  eng::ObjectId extraGoldBg;  // the bonus banner; its local scale shows it (0 hidden, 1 shown)

  // Creates the panel's widgets on `panel` (closed) and the banner's object.
  void Build(ui::Panel& panel);

  // Shows the stored balance, starts a new window when the old one is over, enables the day that
  // can be taken now, writes the labels and scales the panel open in 0.2 s (OutQuad). Sets the
  // panel-open flag.
  void OpenIt();
  // Clears the panel-open flag and scales the panel closed in 0.2 s (OutQuad).
  void CloseIt();

  // Button k's interactable state, with its label drawn to match.
  void SetDayInteractable(int k, bool on);
  // The banner's scale, 0 (hidden) to 1.
  float BannerScale() const;
};

// The panel's close button.
class GiveGoldDailyPnlCloseButtonClick : public eng::Component {
 public:
  void ClickIt();
};

// The button of one day; each day's button has its own component, bound with its number. The
// handler does not ask whether the day can be taken: the button's interactable state is the guard.
class GiveGoldDailyButtonClick : public eng::Component {
 public:
  // Takes day p (1..7): the day's 1000 (and on a completed window the 7000 bonus) stored with the
  // day's mark in one write (through Gold_Apply, so that gold the file refuses is kept as owed);
  // the table's gold jumps by 1000, the panel's balance counts up and the day's amount counts down
  // in 2 s, its button is disabled and labelled taken.
  void ClickIt(int p);
};

}  // namespace fs
