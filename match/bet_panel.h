// The game mode and stake panel: the start panel of every match.
//
// The human picks a mode (Easy, Normal, Hard) and one of the three stakes the mode offers; each
// choice is stored the moment it is made ("gameMode", "betAmount"), and the start button begins
// the match. A toggle's value travels as its name: the mode toggles are named "1", "2", "3" and
// the stake toggles by their stake ("50" ... "25000"). The stake toggles of a mode form one
// exclusive group, in which the toggle switched off reports its change before the one switched
// on. Until the panel's first opening animation has ended the toggle handlers do nothing.
#pragma once

#include <array>
#include <string>

#include "engine/math.h"
#include "engine/scene.h"
#include "shell/shared/self_reference.h"
#include "shell/shared/ui.h"

namespace fs {

class BetPanel : public eng::Component {
 public:
  static inline BetPanel* betPanel = nullptr;
  SelfReference<&betPanel> self_{this};

  // Scene data; index k-1 is mode k, [k-1][r-1] is row r of mode k.
  ui::Panel* betPnl = nullptr;
  ui::Label* betPnlTitle1 = nullptr;   // the mode title
  ui::Label* betPnlTitle2 = nullptr;   // the stake title
  ui::Button* newAGameBtn = nullptr;   // the start button; its text is the start label
  std::array<ui::Box*, 3> betPnlSub{};  // the stake sub-panels
  std::array<ui::Box*, 3> choseBg{};    // each sub-panel's highlight behind the chosen stake
  std::array<eng::Vec2, 3> choseBgRt{};  // the highlights' anchored positions (y up, from the sub-panel's centre)
  std::array<ui::Toggle*, 3> gameModeTGToggle{};
  std::array<std::array<ui::Toggle*, 3>, 3> stakeToggle{};
  bool first = false;  // the toggle handlers may act; true from the end of the first opening

  // The anchored position of the highlight behind row r (1..3).
  static eng::Vec2 RowPosition(int row);

  // Creates the panel's widgets on `panel` (closed).
  void Build(ui::Panel& panel);
  void Start() override { first = false; }

  // Shows the panel with the stored choice; the first opening's end sets `first`.
  void OpenIt();
  // Clears the panel-open flag and scales the panel closed in 0.2 s.
  void CloseIt();
  // Whether one of the nine stake toggles is on.
  bool GetBetChoose() const;
  void SetFirst() { first = true; }

  // A mode toggle switched on: mode k (1..3) is stored and its stakes shown.
  void GameModeToogleClick(int k);
  // A stake toggle of mode k, row r changed; `on` is its new state. Its stake is stored either way.
  void GameModeTGToggleClick(int k, int r, bool on);

  // Which mode's sub-panel is shown (1..3), 0 for none.
  int ShownMode() const;
  // Whether highlight k is shown, and where.
  bool HighlightShown(int k) const;
  eng::Vec2 HighlightPosition(int k) const;

 private:
  void ShowSubPanel(int k);
  void PlaceHighlight(int k, int row);
  void SetAllToggles(bool modesToo);
};

}  // namespace fs
