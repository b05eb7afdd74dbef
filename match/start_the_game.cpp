/*
 * Moves the table from the start panel into a match and from one deal to the next. A new match, a
 * continued one and a redeal each stop the previous deal's sequences, set the dealer and bidding
 * seats, refresh the plates and end in DealAndStartAuction. Gold, scores and the deal counter live
 * in the stored keys, while the rotation and the displayed texts live in this object. The rotation
 * has to be set before the plates are refreshed from storage, because the lit plate is worked out
 * from the dealer.
 */
#include "shell/shared/start_the_game.h"

#include "auction/auction_scene.h"
#include "common/game_observer.h"
#include "common/log.h"
#include "common/saturating.h"
#include "match/bet_panel.h"
#include "match/gold_manager.h"
#include "match/match_buttons.h"
#include "match/rules/match_rules.h"
#include "match/rules/scoring.h"
#include "shell/shared/bid_manager.h"
#include "shell/shared/finish_the_game.h"
#include "shell/shared/game_context.h"
#include "shell/shared/notification_panel.h"
#include "shell/shared/plate_light.h"
#include "shell/shared/play_manager.h"
#include "shell/shared/prefs_keys.h"
#include "shell/shared/scene_index.h"
#include "shell/shared/shell_components.h"
#include "table/card_deal.h"
#include "table/card_manager.h"
#include "table/collect_the_papers.h"
#include "table/drag_and_drop.h"

namespace fs {
namespace {


}  // namespace

// The zeros mean that no deal has been dealt yet; Dealer_Next treats a dealer of 0 as a new match.
// The badges must be fetched before SetFreeButtonClick, which hides them.
void StartTheGame::Start() {
  tenderOrder = 0;
  order = 0;
  distributor = 0;
  if (TableButtons* tb = TableButtons::tableButtons) {
    startNewGameNumberBg = tb->startNewGameNumberBg;
    reDistributionAgainNumberBg = tb->reDistributionAgainNumberBg;
  }
  SetAvatar();
  OpenStartPnl();
  SetFreeButtonClick();
}

// Stops the sequences under the current group number, then moves to a new number, so that the next
// deal's steps are not in the group just stopped.
void StartTheGame::AbandonDealSteps() {
  Game_Sequences().StopGroup(dealGroup_);
  ++dealGroup_;
}

void StartTheGame::OpenStartPnl() {
  AbandonDealSteps();
  AuctionScene_Abandon();
  ClearPs();
  if (auto* cp = CollectThePapers::collectThePapers) cp->ResetCount();
  // Only the displayed totals become 0 here; the stored ones stay until StartANewGame overwrites
  // them.
  WritePlayerPrefsPuan(0);
  if (auto* gm = GoldManager::goldManager) gm->GoldCountCounter();
  if (auto* bet = BetPanel::betPanel) bet->OpenIt();
}

// The checks come before anything of the old match is touched, so an early return leaves its
// scores, panels and rotation as they were. Only a start that passes them all takes the stake and
// deals.
void StartTheGame::StartANewGame() {
  // When this check holds, no match starts: the launch scene is loaded one second later instead.
  if (checkOpenTime.CheckIt()) {
    Game_Sequences().Start(Refresh1(), object());
    return;
  }
  if (auto* bet = BetPanel::betPanel; bet && !bet->GetBetChoose()) {
    if (auto* note = NotificationPanel::notificationPanel) note->ErrorMessage(kMsgNoStake, "");
    return;
  }
  int gold = Prefs_GetInt(keys::kGoldCount);
  int stake = Prefs_GetInt(keys::kBetAmount);
  switch (Match_StartCheck(gold, stake)) {
    case StartCheck::TopUp:
      // A broke player gets a fresh purse instead of a match; the counter keeps its value.
      {
        eng::KvStore::Batch topUp;
        topUp.SetInt(keys::kGoldCount, kTopUpGold);
        // No refund record is written with the top-up, since no stake has been taken.
        Gold_Apply(topUp);
      }
      if (auto* gm = GoldManager::goldManager) gm->SetLabels(std::to_string(kTopUpGold));
      return;
    case StartCheck::Refuse: return;
    case StartCheck::Start: break;
  }
  // The stake, its refund record and the fresh match's scores change in one write: a kill at
  // any moment neither loses nor duplicates gold.
  eng::KvStore::Batch batch;
  // The stake is widened before it is negated, so the negation cannot overflow. With 1200 gold and
  // a stake of 250, the balance becomes 950 and the record 250.
  batch.SetInt(keys::kReturnTheGold, stake).SetInt(keys::kGoldCount, Sat_Add(gold, -int64_t(stake)));
  for (int seat = 1; seat <= 4; ++seat) batch.SetInt(Score_TotalKey(seat), 0);
  for (int seat = 1; seat <= 4; ++seat)
    for (int k = 0; k < kDealSlots; ++k) batch.SetInt(Score_SlotKey(seat, k), 0);
  batch.SetInt(keys::kWhichPartGame, 0);
  Gold_Apply(batch);
  AbandonDealSteps();
  Game_Tweens().Reinit();
  if (auto* audio = AudioControl::audioControl) audio->StopApplause();
  if (auto* gm = GoldManager::goldManager) gm->SetCnt(float(Sat_Add(gold, -int64_t(stake))));
  if (auto* bet = BetPanel::betPanel) bet->CloseIt();
  SetAvatar();
  if (auto* finish = FinishTheGame::finishTheGame) {
    finish->StartIt();
    finish->ResetScores();
  }
  if (auto* result = FinishPanel::finishPanel) result->CloseIt();
  if (auto* loading = LoadingPanel::loadingPanel) loading->CloseIt();
  SetPanel::Close();
  DealStart start = Dealer_NewMatch();
  distributor = start.distributor;
  tenderOrder = start.tenderOrder;
  order = start.order;
  // Lights plate 1, which agrees with the first bidder that Dealer_NewMatch has just set.
  WritePlayerPrefsPuan(0);
  WritePlayerPrefsNames();
  ++matchesStarted_;
  // This is the balance read before the stake was taken, not the reduced one now stored.
  matchGoldBefore_ = gold;
  if (GameObserver* o = Game_Observer())
    o->OnMatchStart(matchesStarted_, Prefs_GetInt(keys::kNumberOfStarts), Prefs_GetInt(keys::kGameMode), stake, gold);
  DealAndStartAuction();
}

eng::Seq StartTheGame::Refresh1() {
  co_await eng::Wait(1.0f);
  Game_App().LoadScene(kSceneLaunch);
}

// Unlike StartANewGame, this leaves the stored totals, slots and deal counter alone, so the match
// carries on with the dealer moved one seat.
void StartTheGame::StartContinueGame() {
  AbandonDealSteps();
  Game_Tweens().KillAll();
  if (auto* result = FinishPanel::finishPanel) result->CloseIt();
  if (auto* loading = LoadingPanel::loadingPanel) loading->CloseIt();
  SetPanel::Close();
  ClearPs();
  ApplyRotation();
  WritePlayerPrefsPuan(1);
  WritePlayerPrefsNames();
  DealAndStartAuction();
}

// Writes no scores and does not raise the deal counter, so the abandoned deal does not count
// towards the match length, though the dealer still moves on. The running auction is abandoned
// before the rotation changes the seats.
void StartTheGame::ReDistributionAgain() {
  AbandonDealSteps();
  Game_Tweens().KillAll();
  SetPanel::Close();
  AuctionScene_Abandon();
  ApplyRotation();
  WritePlayerPrefsPuan(1);
  WritePlayerPrefsNames();
  DealAndStartAuction();
}

// After dealer 2, the dealer and the highest bid's seat become 3 and the first bidder 4.
void StartTheGame::ApplyRotation() {
  DealStart next = Dealer_Next(distributor);
  distributor = next.distributor;
  order = next.order;
  tenderOrder = next.tenderOrder;
}

// Callers run AbandonDealSteps and set the rotation first. The cards are reset before they are
// dealt, and both card managers are required, while the drag handler and the auction are skipped
// when absent.
void StartTheGame::DealAndStartAuction() {
  gameState = false;
  ++dealsStarted_;
  Required(CardManagerReset::cardManagerReset).ResetIt();
  Required(CardManagerStart::cardManagerStart).StartIt();
  if (auto* dd = DragAndDrop::dragAndDrop) dd->b = false;
  // Starting the auction in the deal group is what lets AbandonDealSteps stop it later.
  if (auto* bm = BidManager::bidManager) Game_Sequences().Start(bm->SetTender(), object(), dealGroup_);
  eng::Redraw_Request();
}

void StartTheGame::SetAvatar() {
  for (int seat = 1; seat <= 4; ++seat) {
    pAvatar[size_t(seat - 1)] = Prefs_GetInt(keys::Avatar(seat));
    pNameTxt[size_t(seat - 1)] = Prefs_GetString(keys::Name(seat));
  }
  eng::Redraw_Request();
}

// The default name is used only when the key is missing, so a name stored as empty stays empty.
// SetAvatar fills the same texts without this default.
void StartTheGame::WritePlayerPrefsNames() {
  for (int seat = 4; seat >= 1; --seat) {
    std::string_view key = keys::Name(seat);
    pNameTxt[size_t(seat - 1)] = Prefs().HasKey(key) ? Prefs_GetString(key) : "Oyuncu " + std::to_string(seat);
  }
  eng::Redraw_Request();
}

// With p 0 the plates show zeros without reading storage; any other value rereads the stored
// totals and has PlayManager rebuild its standings.
void StartTheGame::WritePlayerPrefsPuan(int p) {
  if (p == 0) {
    PlateLight::LightOnly(1);
    pPuanNegative = {};
    pPuanTxt = {"0", "0", "0", "0"};
    eng::Redraw_Request();
    return;
  }
  if (auto* pm = PlayManager::playManager) pm->winningPlayer();
  for (int seat = 1; seat <= 4; ++seat) {
    int total = Prefs_GetInt(Score_TotalKey(seat));
    pPuanNegative[size_t(seat - 1)] = total < 0;
    pPuanTxt[size_t(seat - 1)] = std::to_string(total);
  }
  // The first bidder's plate: the seat after the dealer.
  PlateLight::LightOnly(distributor >= 1 && distributor <= 4 ? distributor % 4 + 1 : 0);
}

void StartTheGame::ClearPs() {
  if (FinishTheGame* f = FinishTheGame::finishTheGame) {
    for (eng::ParticleSystem* ps : {&f->firePs1, &f->firePs2, &f->confettiPs}) {
      ps->Stop();
      ps->Clear();
    }
  }
  if (auto* audio = AudioControl::audioControl) audio->StopApplause();
  eng::Redraw_Request();
}

// Either badge is null when Start found no TableButtons, hence the tests.
void StartTheGame::SetFreeButtonClick() {
  if (startNewGameNumberBg) startNewGameNumberBg->visible = false;
  if (reDistributionAgainNumberBg) reDistributionAgainNumberBg->visible = false;
  eng::Redraw_Request();
}

}  // namespace fs
