/*
 * Turns the state of the open match panel into a single widget click, trying the win panel first,
 * then the result panel, then the stake panel. Nothing is remembered between calls: the toggles
 * and buttons are read afresh, so starting a match can take three calls, for mode, stake and
 * start.
 */
#include "match/match_driver.h"

#include <string>

#include "match/bet_panel.h"
#include "match/rules/match_rules.h"
#include "shell/shared/finish_the_game.h"
#include "shell/shared/play_manager.h"

namespace fs {

bool MatchDriver_Act(eng::App& app, int gameMode, int stakeRow) {
  (void)app;  // the panels are reached through their components
  // A win panel that is shown but not yet open ends the call with false, so the panels behind it
  // are not pressed meanwhile.
  if (WinPanel* win = WinPanel::winPanel; win && win->winPnl && win->winPnl->IsShown())
    return win->winPnl->IsOpen() && win->winPnl->Click("close");

  FinishPanel* result = FinishPanel::finishPanel;
  FinishTheGame* finish = FinishTheGame::finishTheGame;
  if (result && finish && result->finishPnl && result->finishPnl->IsOpen()) {
    if (finish->newAGameBtn->visible) return result->finishPnl->Click("newGame");
    // The match end is still to come when the last deal's table has just opened.
    const PlayManager* pm = PlayManager::playManager;
    bool over = pm && pm->isFinish();
    if (!over && finish->continueBtn->visible) return result->finishPnl->Click("continue");
    return false;
  }

  BetPanel* bet = BetPanel::betPanel;
  if (bet && bet->betPnl && bet->betPnl->IsOpen() && bet->first) {
    // A mode or row outside 1..3 becomes 1, which keeps the indexes below within 0..2.
    int mode = gameMode >= 1 && gameMode <= 3 ? gameMode : 1;
    int row = stakeRow >= 1 && stakeRow <= 3 ? stakeRow : 1;
    if (!bet->gameModeTGToggle[size_t(mode - 1)]->isOn) return bet->betPnl->Click(std::to_string(mode));
    ui::Toggle* stake = bet->stakeToggle[size_t(mode - 1)][size_t(row - 1)];
    if (!stake->isOn) return bet->betPnl->Click(stake->name);
    return bet->betPnl->Click("startNewGame");
  }
  return false;
}

}  // namespace fs
