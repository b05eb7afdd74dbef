#include "match/match_buttons.h"

#include "common/log.h"
#include "common/saturating.h"
#include "engine/kv_store.h"
#include "match/gold_manager.h"
#include "shell/shared/finish_the_game.h"
#include "shell/shared/game_context.h"
#include "shell/shared/notification_panel.h"
#include "shell/shared/play_manager.h"
#include "shell/shared/prefs_keys.h"
#include "shell/shared/start_the_game.h"
#include "table/card_manager.h"

namespace fs {
namespace {

constexpr float kWaitSeconds = 3.0f;

void ShowNotInPlay() {
  if (auto* note = NotificationPanel::notificationPanel) note->ErrorMessage(kMsgNotInPlay, "");
}

// The table freezes: no seat plays on, and no pending step of the deal (a computer seat's card
// on its way, the human's card in flight) can complete a trick and score it during the wait.
void FreezeDeal(StartTheGame& game) {
  game.gameState = false;
  game.AbandonDealSteps();
  if (auto* loading = LoadingPanel::loadingPanel) loading->OpenIt();
}

}  // namespace

void StartANewGameButtonClick::ClickIt() {
  if (auto* game = StartTheGame::startTheGame) game->StartANewGame();
}

void ContinueButtonClick::ClickIt() {
  if (auto* pm = PlayManager::playManager; pm && pm->isFinish()) return;
  if (auto* game = StartTheGame::startTheGame) game->StartContinueGame();
}

void StartNewGameButtonClick1::ClickIt() {
  if (auto* result = FinishPanel::finishPanel) result->CloseIt();
  if (auto* game = StartTheGame::startTheGame) game->OpenStartPnl();
}

bool MatchButtons_Refused() {
  StartTheGame* game = StartTheGame::startTheGame;
  if (!game || !game->gameState) return true;
  // From the fourth card to the credit of the trick the table list holds four cards; the deal
  // end runs inside the credit of the last one.
  CardManager* cm = CardManager::cardManager;
  return cm && cm->TableCardLst.size() >= 4;
}

// The redeal and the restart alike: refused (message 18) outside trick play and while a trick is
// collected; otherwise the table freezes under the loading panel and `afterWait` runs 3 s later.
static bool TableButton_Accept(eng::Seq afterWait, eng::ObjectId owner) {
  if (MatchButtons_Refused()) {
    ShowNotInPlay();
    return false;
  }
  StartTheGame& game = Required(StartTheGame::startTheGame);
  FreezeDeal(game);
  Game_Sequences().Start(std::move(afterWait), owner);
  game.SetFreeButtonClick();
  return true;
}

void ReDistributionAgainButtonClick::ClickIt() { TableButton_Accept(AfterWait(kWaitSeconds), object()); }

eng::Seq ReDistributionAgainButtonClick::AfterWait(float seconds) {
  co_await eng::Wait(seconds);
  if (auto* game = StartTheGame::startTheGame) game->ReDistributionAgain();
  if (auto* loading = LoadingPanel::loadingPanel) loading->CloseIt();
}

void StartNewGameButtonClick::ClickIt() {
  if (!TableButton_Accept(AfterWait(kWaitSeconds), object())) return;
  // The stake comes back at once, and its refund record is cleared in the same write. What comes
  // back is the stake this match recorded when it took it.
  int stake = Prefs_GetInt(keys::kReturnTheGold);
  eng::KvStore::Batch payBack;
  payBack.SetInt(keys::kGoldCount, Sat_Add(Prefs_GetInt(keys::kGoldCount), stake)).SetInt(keys::kReturnTheGold, 0);
  Gold_Apply(payBack);
}

eng::Seq StartNewGameButtonClick::AfterWait(float seconds) {
  co_await eng::Wait(seconds);
  if (auto* reset = CardManagerReset::cardManagerReset) reset->ResetIt();
  if (auto* game = StartTheGame::startTheGame) game->OpenStartPnl();
  if (auto* loading = LoadingPanel::loadingPanel) loading->CloseIt();
}

}  // namespace fs
