// The table screen's match controller. It owns the table state every subsystem reads (the seat
// to act, the seat to bid, the dealer, whether trick play runs), the score header the seat plates
// show, and the three ways a deal begins: a new match after the stake panel, the next deal of a
// running match, and a free redeal.
//
// Every deal has its own group of timed sequences: a deal that is abandoned (redeal, restart, new
// match, back to the start panel) stops its group, so no step of the old deal acts on the new one.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/scene.h"
#include "engine/sequence.h"
#include "shell/shared/check_open_time.h"
#include "shell/shared/self_reference.h"
#include "shell/shared/ui.h"

namespace fs {

class StartTheGame : public eng::Component {
 public:
  static inline StartTheGame* startTheGame = nullptr;
  SelfReference<&startTheGame> self_{this};

  int order = 0;        // the seat to act; 0 while nobody may act
  int tenderOrder = 0;  // the seat whose turn it is to bid
  int distributor = 0;  // the dealer; 0 until the first match of the scene
  bool gameState = false;  // trick play is running

  // The score header, what the seat plates show (index 0 is seat 1).
  std::array<std::string, 4> pNameTxt{};
  std::array<int, 4> pAvatar{};                     // avatar index
  std::array<std::string, 4> pPuanTxt{"0", "0", "0", "0"};  // the match total
  std::array<bool, 4> pPuanNegative{};              // the total's background is red (below 0)
  // The number badges on the restart and redeal buttons (scene data).
  ui::Widget* startNewGameNumberBg = nullptr;
  ui::Widget* reDistributionAgainNumberBg = nullptr;

  CheckOpenTime checkOpenTime;  // a day after the check scene: start the game again first

  void Start() override;

  // A new match with the chosen stake (the stake panel's start button).
  void StartANewGame();
  // The next deal of the running match (the result panel's continue button).
  void StartContinueGame();
  // Abandons the running deal and deals again; free (3 s after the redeal button).
  void ReDistributionAgain();
  // Waits 1 s, then loads the launch scene: the whole start-up runs again.
  eng::Seq Refresh1();
  // Back to the start panel: the stake panel opens.
  void OpenStartPnl();

  // The header: names and avatars from the store.
  void SetAvatar();
  // The header's names, "Oyuncu N" for a seat whose name key is missing.
  void WritePlayerPrefsNames();
  // The header's totals and lit plate: p = 0 the start of a match (zeros, seat 1 lit); any other
  // value the stored totals with the first bidder's plate lit.
  void WritePlayerPrefsPuan(int p);
  // The result panel's fireworks and confetti stopped and cleared, the applause stopped.
  static void ClearPs();
  // Hides both number badges.
  void SetFreeButtonClick();

  // Stops every timed step of the running deal and opens a new group for the next one.
  void AbandonDealSteps();
  // The group of the running deal's timed sequences.
  uint32_t DealGroup() const { return dealGroup_; }
  int DealsStarted() const { return dealsStarted_; }
  int MatchesStarted() const { return matchesStarted_; }
  // The balance before the running (or last) match's stake was taken.
  int MatchGoldBefore() const { return matchGoldBefore_; }

 private:
  void ApplyRotation();
  // Reset the cards, deal, clear the input's busy flag and start the auction.
  void DealAndStartAuction();

  uint32_t dealGroup_ = 1000;
  int dealsStarted_ = 0;
  int matchesStarted_ = 0;
  int matchGoldBefore_ = 0;
};

}  // namespace fs
