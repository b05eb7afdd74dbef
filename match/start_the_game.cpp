#include "match/start_the_game.h"

#include "auction/bid_manager.h"
#include "common/log.h"
#include "match/rules/match_rules.h"
#include "match/rules/scoring.h"
#include "shell/game_context.h"
#include "shell/shell_components.h"
#include "table/card_deal.h"
#include "table/card_manager.h"
#include "table/drag_and_drop.h"

namespace fs {

void StartTheGame::Start() {
  tenderOrder = 0;
  order = 0;
  distributor = 0;
  OpenStartPnl();
}

void StartTheGame::OpenStartPnl() {
  // The stake panel comes with the match flow; until then the table starts a match at once
  // with the stored stake.
  StartANewGame();
}

void StartTheGame::AbandonDealSteps() {
  Game_Sequences().StopGroup(dealGroup_);
  ++dealGroup_;
}

void StartTheGame::StartANewGame() {
  int gold = Prefs_GetInt("goldCount");
  int stake = Prefs_GetInt("betAmount");
  switch (Match_StartCheck(gold, stake)) {
    case StartCheck::TopUp: Prefs_SetInt("goldCount", kTopUpGold); return;
    case StartCheck::Refuse: return;
    case StartCheck::Start: break;
  }
  AbandonDealSteps();
  Game_Tweens().Reinit();
  if (AudioControl::audioControl) AudioControl::audioControl->StopApplause();
  // The stake and its refund record change together: a kill at any moment neither loses nor
  // duplicates gold.
  eng::KvStore::Batch stakeTaken;
  stakeTaken.SetInt("returnTheGold", stake).SetInt("goldCount", gold - stake);
  if (!Prefs().Apply(stakeTaken)) {
    Log_Error("MATCH", "the stake could not be stored; the match does not start");
    return;
  }
  SetPanel::openPnl = false;
  eng::KvStore::Batch zeroed;
  for (int seat = 1; seat <= 4; ++seat) zeroed.SetInt(Score_TotalKey(seat), 0);
  for (int seat = 1; seat <= 4; ++seat)
    for (int k = 0; k < kDealSlots; ++k) zeroed.SetInt(Score_SlotKey(seat, k), 0);
  zeroed.SetInt("whichPartGame", 0);
  Prefs().Apply(zeroed);
  DealStart start = Dealer_NewMatch();
  distributor = start.distributor;
  tenderOrder = start.tenderOrder;
  order = start.order;
  DealAndStartAuction();
}

void StartTheGame::StartContinueGame() {
  AbandonDealSteps();
  Game_Tweens().KillAll();
  SetPanel::openPnl = false;
  ApplyRotation();
  DealAndStartAuction();
}

void StartTheGame::ReDistributionAgain() {
  AbandonDealSteps();
  Game_Tweens().KillAll();
  SetPanel::openPnl = false;
  ApplyRotation();
  DealAndStartAuction();
}

void StartTheGame::DealEnded(bool finished) {
  Game_Sequences().Start(NextDealWithoutResultPanel(finished), object(), dealGroup_);
}

eng::Seq StartTheGame::NextDealWithoutResultPanel(bool finished) {
  // Until the result table is built: the next deal (or, after the last, a new match) follows
  // on its own after a pause.
  co_await eng::Wait(2.0f);
  if (finished)
    StartANewGame();
  else
    StartContinueGame();
}

void StartTheGame::ApplyRotation() {
  DealStart next = Dealer_Next(distributor);
  distributor = next.distributor;
  order = next.order;
  tenderOrder = next.tenderOrder;
}

void StartTheGame::DealAndStartAuction() {
  gameState = false;
  ++dealsStarted_;
  CardManagerReset::cardManagerReset->ResetIt();
  CardManagerStart::cardManagerStart->StartIt();
  if (DragAndDrop::dragAndDrop) DragAndDrop::dragAndDrop->b = false;
  if (BidManager::bidManager) Game_Sequences().Start(BidManager::bidManager->SetTender(), object(), dealGroup_);
  eng::Redraw_Request();
}

}  // namespace fs
