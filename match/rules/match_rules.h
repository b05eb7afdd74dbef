// The match's bookkeeping decisions: who deals, how the result table ranks the totals, what
// the human's stake pays back, which stakes a game mode offers, and whether the gold allows a
// new match.
//
// Seats are told apart by seat number only, never by their display names: names are free
// text and a computer seat may carry the human's name. The human is always seat 1. Arrays
// indexed by seat hold seat 1 at index 0.
#pragma once

#include <array>

namespace fs {

// Dealer rotation. The dealer moves one seat on every deal (a redeal included) and the first
// bidder is the seat after the dealer; order, the seat holding the highest bid, starts at the
// dealer with its forced opening.
struct DealStart {
  int distributor;  // the dealer
  int order;        // the seat holding the highest bid
  int tenderOrder;  // the seat to bid first
};

// The start of the next deal (or a redeal) after the deal dealt by dealerBefore; any value
// outside 1..4 starts as a new match does.
DealStart Dealer_Next(int dealerBefore);
// A new match: dealer 4, first bidder 1.
DealStart Dealer_NewMatch();

// Rank 0..3 of each seat's total in the result table, 0 the highest. Equal totals share the
// rank of the first equal entry and the next lower total skips: 500, 500, 300, 100 rank 0,
// 0, 2, 3.
std::array<int, 4> Result_Ranks(std::array<int, 4> totals);

enum class MatchOutcome { Won, Shared, Lost };

struct Settlement {
  MatchOutcome outcome;
  int goldPaid;  // paid to the human at the match end; the stake was taken at its start
};

inline constexpr int kWinStakeMultiple = 4;

// The human (seat 1) wins four times the stake when its total is strictly above every other
// seat's (among equal totals the higher seat ranks first), gets the stake back when it shares
// the top total, and otherwise loses the stake.
Settlement Match_Settle(std::array<int, 4> totals, int stake);

// Game modes: 1 Easy, 2 Normal, 3 Hard; any other mode offers Easy's stakes.
std::array<int, 3> Stake_Tiers(int gameMode);
// The stake chosen when the stored one is not among the mode's: its first tier.
int Stake_Fallback(int gameMode);
// The row 1..3 of stake among the mode's tiers, 0 when it is not one of them.
int Stake_Row(int gameMode, int stake);

enum class StartCheck { Start, TopUp, Refuse };

inline constexpr int kTopUpBelowGold = 50;  // a balance below this is topped up ...
inline constexpr int kTopUpGold = 1000;     // ... to this, instead of starting the match

// Whether a new match may take the stake: Start when the gold covers it; when it does not,
// TopUp (set the balance to 1000, no match this time) for a balance below 50, else Refuse.
StartCheck Match_StartCheck(int gold, int stake);

}  // namespace fs
