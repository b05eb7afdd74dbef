#include "auction/bid_manager.h"

#include "auction/trump_manager.h"
#include "common/game_observer.h"
#include "match/start_the_game.h"
#include "shell/table_views.h"

namespace fs {

void TenderManager::ReSetTender() {
  tender = 280;
  finalOffer = 290;
  bidCntTxt = "280";
}

void TenderManager::SetTender(int t) {
  tender = t;
  bidCntTxt = std::to_string(t);
}

void BidManager::ResetIt() {
  p1Pas = p2Pas = p3Pas = p4Pas = false;
  passCount = 0;
  tender = 0;
  totalLit = {};
  p1TakenNumberTxt = "0";
  bidCountTxt = {"0", "0", "0", "0"};
  takesCountTxt = {"0", "0", "0", "0"};
  openedNumberTxt = {"0", "0", "0", "0"};
}

int& BidManager::Taken(int seat) {
  switch (seat) {
    case 2: return p2Taken;
    case 3: return p3Taken;
    case 4: return p4Taken;
    default: return p1Taken;
  }
}

int& BidManager::OpenedCnt(int seat) {
  switch (seat) {
    case 2: return p2OpenedCnt;
    case 3: return p3OpenedCnt;
    case 4: return p4OpenedCnt;
    default: return p1OpenedCnt;
  }
}

void BidManager::SetTaken(int plyr, int ttl) {
  if (plyr < 1 || plyr > 4) return;
  int& taken = Taken(plyr);
  taken += ttl;
  if (plyr == 1) p1TakenNumberTxt = std::to_string(taken);
  int sum = taken + OpenedCnt(plyr);
  takesCountTxt[size_t(plyr - 1)] = std::to_string(sum);
  if (plyr != tenderPlayer || sum >= tenderCount) totalLit[size_t(plyr - 1)] = true;
}

eng::Seq BidManager::SetTender() {
  co_await eng::Wait(2.0f);
  tenderCount = 280;
  int dealer = StartTheGame::startTheGame ? StartTheGame::startTheGame->distributor : 4;
  tenderPlayer = dealer;
  if (dealer >= 1 && dealer <= 4) bidCountTxt[size_t(dealer - 1)] = "280";
}

eng::Seq BidManager::SetTenderOrder(float t) {
  co_await eng::Wait(t);
  StartTrickPlayWithoutAuction();
}

void BidManager::StartTrickPlayWithoutAuction() {
  // Until the auction is built: the dealer declares at the forced 280 with Spades as trump, and
  // trick play starts at once with the declarer's lead.
  StartTheGame* game = StartTheGame::startTheGame;
  if (!game) return;
  tenderPlayer = game->distributor;
  tenderCount = 280;
  game->order = tenderPlayer;
  if (TrumpManager::trumpManager) TrumpManager::trumpManager->SetTrumpSuit(Suit_TrumpCode(Suit::Spades));
  SeatsView::LightOnly(tenderPlayer);
  game->gameState = true;
  if (GameObserver* o = Game_Observer())
    o->OnTrickPlayStart(TrumpManager::trumpManager ? TrumpManager::trumpManager->trump : Suit::Spades, tenderPlayer,
                        tenderCount);
}

}  // namespace fs
