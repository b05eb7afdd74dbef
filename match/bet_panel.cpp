/*
 * Builds the start panel and keeps its toggles in step with the stored game mode and stake. OpenIt
 * reads the two stored values and lights the matching toggles; after that the toggle handlers
 * write each change straight back to the store. Build must run before any other method except
 * Start, SetFirst and RowPosition, since the widget pointers are used without null checks.
 * Sub-panels, toggles and highlights are separate widgets, so each change of mode has to update
 * all three.
 */
#include "match/bet_panel.h"

#include "match/gold_manager.h"
#include "match/rules/match_rules.h"
#include "shell/shared/game_context.h"
#include "shell/shared/prefs_keys.h"
#include "shell/shared/shell_components.h"

namespace fs {
namespace {

// Layout, in the panel's pixels. The panel stands between seat 1's plate and the table's buttons.
constexpr eng::Rect kPanelRect{324, 46, 632, 628};
constexpr eng::Rect kSubPanel{116, 178, 400, 352};
constexpr float kSubCentreY = kSubPanel.y + kSubPanel.h * 0.5f;
constexpr float kStakeW = 320, kStakeH = 92;
// Larger than a stake button by 24 x 16, which leaves a rim of 12 pixels at the sides and 8 above
// and below.
constexpr float kHighlightW = 344, kHighlightH = 108;
constexpr eng::Color kStakeFill{0.56f, 0.39f, 0.10f, 1};

constexpr int kModeGroup = 1;
// Gives groups 11, 12 and 13, apart from the mode toggles' group 1, so a choice in one mode leaves
// the toggles of the others alone.
constexpr int StakeGroup(int mode) { return 10 + mode; }

// Screen rectangle (panel pixels) centred on an anchored position of the sub-panel.
eng::Rect AtAnchor(eng::Vec2 anchored, float w, float h) {
  // Anchored y points up while panel y points down, hence the minus. Row 1 at {0, 120} with a 320
  // x 92 button gives x = 116 + 200 - 160 = 156 and y = 354 - 120 - 46 = 188.
  return {kSubPanel.x + kSubPanel.w * 0.5f + anchored.x - w * 0.5f, kSubCentreY - anchored.y - h * 0.5f, w, h};
}

}  // namespace

// Rows 1, 2 and 3 stand at y = 120, 0 and -120, so row 2 is the sub-panel's centre.
eng::Vec2 BetPanel::RowPosition(int row) { return {0, 120.0f - 120.0f * float(row - 1)}; }

void BetPanel::Build(ui::Panel& panel) {
  betPnl = &panel;
  panel.rect = kPanelRect;
  betPnlTitle1 = &panel.Add<ui::Label>("betPnlTitle1", {0, 12, kPanelRect.w, 42});
  betPnlTitle2 = &panel.Add<ui::Label>("betPnlTitle2", {0, 132, kPanelRect.w, 38});
  for (ui::Label* t : {betPnlTitle1, betPnlTitle2}) {
    t->size = 26;
    t->bold = true;
    t->color = ui::style::kTitle;
  }
  for (int k = 1; k <= 3; ++k) {
    ui::Toggle& t = panel.Add<ui::Toggle>(std::to_string(k), {20 + 204 * float(k - 1), 62, 184, 58});
    t.group = kModeGroup;
    t.textSize = 24;
    // The toggle switched on runs the handler; the one it switches off has nothing to add.
    t.onChanged = [this, &t](bool on) {
      // The name set above is "1", "2" or "3", so std::stoi gives the mode back. A name that is
      // not a number would throw here.
      if (on) GameModeToogleClick(std::stoi(t.name));
    };
    gameModeTGToggle[size_t(k - 1)] = &t;
  }
  for (int k = 1; k <= 3; ++k) {
    ui::Box& sub = panel.Add<ui::Box>("betPnl" + std::to_string(k), kSubPanel);
    sub.fill = {0, 0, 0, 0.28f};
    sub.radius = 16;
    betPnlSub[size_t(k - 1)] = &sub;
    ui::Box& hl = panel.Add<ui::Box>("choseBg" + std::to_string(k), AtAnchor(RowPosition(1), kHighlightW, kHighlightH));
    hl.fill = ui::style::kPanelBorder;
    hl.radius = 16;
    choseBg[size_t(k - 1)] = &hl;
    choseBgRt[size_t(k - 1)] = RowPosition(1);
    std::array<int, 3> tiers = Stake_Tiers(k);
    for (int r = 1; r <= 3; ++r) {
      ui::Toggle& t = panel.Add<ui::Toggle>(std::to_string(tiers[size_t(r - 1)]),
                                            AtAnchor(RowPosition(r), kStakeW, kStakeH));
      t.text = t.name;
      t.textSize = 30;
      t.fill = kStakeFill;
      t.radius = 14;
      t.group = StakeGroup(k);
      // k and r are captured by value because the loops are long over when the toggle changes.
      t.onChanged = [this, k, r](bool on) { GameModeTGToggleClick(k, r, on); };
      stakeToggle[size_t(k - 1)][size_t(r - 1)] = &t;
    }
  }
  newAGameBtn = &panel.Add<ui::Button>("startNewGame", {141, 548, 350, 62});
  newAGameBtn->textSize = 24;
  // A coin beside each stake shown.
  panel.drawExtra = [this](eng::DrawContext& dc, ui::Vec2 o) {
    // The toggles of the modes not shown are hidden, so only the current mode's three stakes get a
    // coin.
    for (const auto& mode : stakeToggle)
      for (const ui::Toggle* t : mode)
        if (t && t->visible) Gold_DrawCoin(dc.video, {o.x + t->rect.x + 44, o.y + t->rect.y + t->rect.h * 0.5f}, 20);
  };
  // All starts off and hidden; OpenIt later reveals the part that belongs to the stored mode.
  SetAllToggles(true);
  for (int k = 1; k <= 3; ++k) {
    betPnlSub[size_t(k - 1)]->visible = false;
    choseBg[size_t(k - 1)]->visible = false;
    for (ui::Toggle* t : stakeToggle[size_t(k - 1)]) t->visible = false;
  }
}

// With modesToo false the mode toggles keep their state, which GameModeToogleClick needs: the mode
// just chosen must stay lit while the stakes are cleared.
void BetPanel::SetAllToggles(bool modesToo) {
  if (modesToo)
    for (ui::Toggle* t : gameModeTGToggle) t->isOn = false;
  for (const auto& mode : stakeToggle)
    for (ui::Toggle* t : mode) t->isOn = false;
  eng::Redraw_Request();
}

// k = 0 matches no mode and hides all three. The highlights are not touched, so callers hide or
// place them separately.
void BetPanel::ShowSubPanel(int k) {
  for (int m = 1; m <= 3; ++m) {
    bool shown = m == k;
    betPnlSub[size_t(m - 1)]->visible = shown;
    for (ui::Toggle* t : stakeToggle[size_t(m - 1)]) t->visible = shown;
  }
}

void BetPanel::PlaceHighlight(int k, int row) {
  ui::Box& hl = *choseBg[size_t(k - 1)];
  hl.visible = true;
  // The anchored position and the pixel rectangle describe the same place and must change
  // together: HighlightPosition reports the first, the drawing uses the second.
  choseBgRt[size_t(k - 1)] = RowPosition(row);
  hl.rect = AtAnchor(RowPosition(row), kHighlightW, kHighlightH);
  eng::Redraw_Request();
}

void BetPanel::OpenIt() {
  for (ui::Box* hl : choseBg) hl->visible = false;
  ShowSubPanel(0);
  SetAllToggles(true);
  int stored = Prefs_GetInt(keys::kGameMode);
  // Any stored value but 2 or 3, such as 0 or 7, opens as mode 1.
  int k = stored == 2 || stored == 3 ? stored : 1;  // the key is not rewritten
  ShowSubPanel(k);
  gameModeTGToggle[size_t(k - 1)]->isOn = true;
  int row = Stake_Row(k, Prefs_GetInt(keys::kBetAmount));
  // Row 0 means the stored stake is not among this mode's rows. It must be replaced before the
  // lookups below, where row - 1 would wrap round to a huge index.
  if (row == 0) {
    Prefs_SetInt(keys::kBetAmount, Stake_Fallback(k));
    row = 1;
  }
  stakeToggle[size_t(k - 1)][size_t(row - 1)]->isOn = true;
  PlaceHighlight(k, row);

  betPnlTitle1->text = Tr("OYUN MODU", "GAME MODE");
  betPnlTitle2->text = Tr("BAHİS MİKTARI", "BET AMOUNT");
  newAGameBtn->text = Tr("Yeni oyun başlat", "Start new game");
  gameModeTGToggle[0]->text = Tr("Kolay", "Easy");
  gameModeTGToggle[1]->text = Tr("Normal", "Normal");
  gameModeTGToggle[2]->text = Tr("Zor", "Hard");
  eng::Redraw_Request();
  // Nothing here but Start sets `first` back to false, so on later openings the handlers already
  // act while the panel is still scaling up.
  SetPanel::OpenPanel(betPnl, 0.2f, [this] { first = true; });
}

void BetPanel::CloseIt() { SetPanel::ClosePanel(betPnl, 0.2f); }

bool BetPanel::GetBetChoose() const {
  for (const auto& mode : stakeToggle)
    for (const ui::Toggle* t : mode)
      if (t->isOn) return true;
  return false;
}

// Keeps the stored stake if the new mode offers it too. With 50 stored and a mode that has no 50
// row, no stake is lit, the stored value stays 50, and GetBetChoose returns false until the player
// picks one.
void BetPanel::GameModeToogleClick(int k) {
  if (!first || k < 1 || k > 3) return;
  ui::PlayButtonSound();
  Prefs_SetInt(keys::kGameMode, k);
  ShowSubPanel(k);
  for (ui::Box* hl : choseBg) hl->visible = false;
  SetAllToggles(false);
  int stake = Prefs_GetInt(keys::kBetAmount);
  for (int r = 1; r <= 3; ++r)
    if (std::stoi(stakeToggle[size_t(k - 1)][size_t(r - 1)]->name) == stake) {
      stakeToggle[size_t(k - 1)][size_t(r - 1)]->isOn = true;
      PlaceHighlight(k, r);
    }
  eng::Redraw_Request();
}

// A change from row 1 to row 2 arrives as two calls. The first, with `on` false, stores row 1's
// stake and hides the highlight; the second stores row 2's stake and shows the highlight there.
// The right stake remains only because the toggle switched on reports last.
void BetPanel::GameModeTGToggleClick(int k, int r, bool on) {
  if (!first) return;
  ui::PlayButtonSound();
  // The toggle's name is its stake.
  Prefs_SetInt(keys::kBetAmount, std::stoi(stakeToggle[size_t(k - 1)][size_t(r - 1)]->name));
  if (on)
    PlaceHighlight(k, r);
  else
    choseBg[size_t(k - 1)]->visible = false;
  eng::Redraw_Request();
}

// ShowSubPanel leaves at most one sub-panel visible, so the first one found is the answer.
int BetPanel::ShownMode() const {
  for (int k = 1; k <= 3; ++k)
    if (betPnlSub[size_t(k - 1)]->visible) return k;
  return 0;
}

bool BetPanel::HighlightShown(int k) const { return choseBg[size_t(k - 1)]->visible; }
// Gives the last place set even while the highlight is hidden; HighlightShown tells whether it
// counts.
eng::Vec2 BetPanel::HighlightPosition(int k) const { return choseBgRt[size_t(k - 1)]; }

}  // namespace fs
