// The table screen's match controller. It owns the table state every subsystem reads (the seat
// to act, the seat to bid, the dealer, whether trick play runs) and the three ways a deal
// begins: a new match, the next deal of a running match, and a free redeal.
//
// Every deal has its own group of timed sequences: a deal that is abandoned (redeal, new match,
// scene reload) stops its group, so no step of the old deal acts on the new one.
#pragma once

#include <cstdint>

#include "engine/scene.h"
#include "engine/sequence.h"

namespace fs {

class StartTheGame : public eng::Component {
 public:
  static inline StartTheGame* startTheGame = nullptr;
  StartTheGame() { startTheGame = this; }
  ~StartTheGame() override {
    if (startTheGame == this) startTheGame = nullptr;
  }

  int order = 0;        // the seat to act; 0 while nobody may act
  int tenderOrder = 0;  // the seat whose turn it is to bid
  int distributor = 0;  // the dealer; 0 until the first match of the scene
  bool gameState = false;  // trick play is running

  void Start() override;

  // A new match with the chosen stake.
  void StartANewGame();
  // The next deal of the running match.
  void StartContinueGame();
  // Abandons the running deal and deals again; free.
  void ReDistributionAgain();
  // Back to the start of the table: the stake panel opens.
  void OpenStartPnl();

  // The deal's last trick was scored; finished tells whether the match is over.
  void DealEnded(bool finished);

  // The group of the running deal's timed sequences.
  uint32_t DealGroup() const { return dealGroup_; }
  int DealsStarted() const { return dealsStarted_; }

 private:
  void ApplyRotation();
  // Reset the cards, deal, clear the input's busy flag and start the auction.
  void DealAndStartAuction();
  void AbandonDealSteps();
  eng::Seq NextDealWithoutResultPanel(bool finished);

  uint32_t dealGroup_ = 1000;
  int dealsStarted_ = 0;
};

}  // namespace fs
