// What happens at the table, told to whoever listens (the autoplay tool's trace and checks).
// Components tell the observer as things happen; with no observer nothing is done.
#pragma once

#include <array>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "common/card.h"

namespace fs {

class GameObserver {
 public:
  virtual ~GameObserver() = default;
  // Right after a deal: each seat's cards in list order (index 0 = seat 1).
  virtual void OnDeal(int dealer, int gameMode, const std::array<std::vector<Card>, 4>& hands) {}
  // The human's rows have been split.
  virtual void OnRows(std::span<const Card> top, std::span<const Card> middle, std::span<const Card> bottom) {}
  // Trick play begins under this trump.
  virtual void OnTrickPlayStart(Suit trump, int declarer, int contract) {}
  // A card joins the trick.
  virtual void OnPlay(int seat, Card card) {}
  // A trick was credited to its winner.
  virtual void OnTrick(int winner, int points) {}
  // The deal's last trick was collected: the card points each seat took.
  virtual void OnDealEnd(const std::array<int, 4>& taken, int lastTrickWinner) {}

  // The auction. A computer seat's trump code and bid ceiling, decided at the auction's start.
  virtual void OnComputerPlan(int seat, int trumpCode, int ceiling) {}
  // A bid (the dealer's forced opening included) and a pass, in the order they are made.
  virtual void OnBid(int seat, int amount) {}
  virtual void OnPass(int seat) {}
  // The auction's end: the declarer, the contract and the trump named.
  virtual void OnContract(int declarer, int amount, Suit trump) {}
  // A seat's declared combinations under the chosen trump: its total and the texts the
  // declarations panel shows for the categories it holds, as (category name, text) pairs.
  virtual void OnDeclared(int seat, int total, const std::vector<std::pair<std::string, std::string>>& texts) {}

  // The match. goldBefore is the balance before the stake is taken.
  virtual void OnMatchStart(int match, int dealsPerMatch, int gameMode, int stake, int goldBefore) {}
  // A deal was scored: each seat's deal score and match total.
  virtual void OnScore(const std::array<int, 4>& dealScores, const std::array<int, 4>& totals) {}
  virtual void OnMatchEnd(int match, const std::array<int, 4>& totals, int stake, int goldBefore, int goldAfter) {}
};

// The one observer, or null.
GameObserver* Game_Observer();
void Game_SetObserver(GameObserver* observer);

}  // namespace fs
