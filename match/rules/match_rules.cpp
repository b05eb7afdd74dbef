/*
 * Computes dealer rotation, result ranks, the stake's payout and the start check from plain
 * values, with no state kept between calls. Callers store the returned seats and amounts
 * themselves.
 */
#include "match/rules/match_rules.h"

#include <algorithm>
#include <functional>

#include "common/saturating.h"

namespace fs {

DealStart Dealer_Next(int dealerBefore) {
  if (dealerBefore < 1 || dealerBefore > 4) return Dealer_NewMatch();
  // The remainder wraps seat 4 round to 1: after dealer 3 come dealer 4 and first bidder 1, after
  // dealer 4 come dealer 1 and first bidder 2.
  int dealer = dealerBefore % 4 + 1;
  return {dealer, dealer, dealer % 4 + 1};
}

DealStart Dealer_NewMatch() { return {4, 4, 1}; }

std::array<int, 4> Result_Ranks(std::array<int, 4> totals) {
  std::array<int, 4> falling = totals;
  std::sort(falling.begin(), falling.end(), std::greater<int>());
  std::array<int, 4> ranks{};
  for (size_t seat = 0; seat < totals.size(); ++seat) {
    // The first match in the sorted copy gives equal totals one rank: 300, 500, 100, 500 in seat
    // order yields 2, 0, 3, 0.
    auto first = std::find(falling.begin(), falling.end(), totals[seat]);
    ranks[seat] = int(first - falling.begin());
  }
  return ranks;
}

Settlement Match_Settle(std::array<int, 4> totals, int stake) {
  // Standings from the highest total down; equal totals put the higher seat first, so the
  // human heads the list only when no other seat reaches its total.
  std::array<int, 4> seats = {1, 2, 3, 4};
  std::sort(seats.begin(), seats.end(), [&totals](int a, int b) {
    int ta = totals[size_t(a - 1)], tb = totals[size_t(b - 1)];
    return ta != tb ? ta > tb : a > b;
  });
  int top = totals[size_t(seats.front() - 1)];
  // The product is formed in 64 bits and then clamped, so a huge stake cannot overflow. A stake of
  // 250 pays 1000.
  if (seats.front() == 1) return {MatchOutcome::Won, Sat_Clamp(int64_t(kWinStakeMultiple) * stake)};
  // Seat 1 is not first here, so equality with the top means a tie.
  if (totals[0] == top) return {MatchOutcome::Shared, stake};
  return {MatchOutcome::Lost, 0};
}

std::array<int, 3> Stake_Tiers(int gameMode) {
  switch (gameMode) {
    case 2: return {500, 1000, 2500};
    case 3: return {5000, 10000, 25000};
    default: return {50, 100, 250};
  }
}

int Stake_Fallback(int gameMode) { return Stake_Tiers(gameMode)[0]; }

int Stake_Row(int gameMode, int stake) {
  std::array<int, 3> tiers = Stake_Tiers(gameMode);
  for (size_t row = 0; row < tiers.size(); ++row)
    if (tiers[row] == stake) return int(row) + 1;
  return 0;
}

StartCheck Match_StartCheck(int gold, int stake) {
  // With a stake of 100, 100 gold starts, 60 is refused and 40 is topped up.
  if (gold >= stake) return StartCheck::Start;
  return gold < kTopUpBelowGold ? StartCheck::TopUp : StartCheck::Refuse;
}

}  // namespace fs
