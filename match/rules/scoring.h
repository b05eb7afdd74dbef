// Deal scoring and the match-end test.
//
// At the end of a deal every seat scores its card points taken in tricks, plus 20 for the
// seat that won the last trick, plus its declared combinations. The declarer must reach its
// contract with that whole score: if it does it scores everything it earned, otherwise it
// loses the contract. Any other seat that took no card points scores nothing at all, its
// declarations included. A match keeps each seat's score of deals one to six in slots and a
// running total per seat; it ends when the deals per match have been played or when any
// total reaches 3600.
//
// Seats are 1..4; arrays indexed by seat hold seat 1 at index 0.
#pragma once

#include <array>
#include <string>

namespace fs {

inline constexpr int kLastTrickBonus = 20;
inline constexpr int kMatchTargetTotal = 3600;
inline constexpr int kDealSlots = 6;

struct DealRecord {
  std::array<int, 4> taken;     // card points taken in tricks
  std::array<int, 4> declared;  // declared-combination totals under the deal's trump
  int declarer;                 // 1..4
  int contract;                 // the declarer's winning bid
  int lastTrickWinner;          // 1..4
};

struct DealScore {
  std::array<int, 4> slot;        // the value for the deal's slot: the score, 0, or the lost contract negated
  std::array<int, 4> totalDelta;  // what the deal adds to each match total
};

DealScore Score_Deal(const DealRecord& deal);

// The stored key of a seat's score in deal dealIndex (0-based): "p1first" .. "p4sixth", the
// fourth slot spelled "fourtht". Empty for a deal index outside 0..5 or a seat outside 1..4.
std::string Score_SlotKey(int seat, int dealIndex);

// The stored key of a seat's match total: "player1RemainingNumber" .. "player4RemainingNumber".
// Empty for a seat outside 1..4.
std::string Score_TotalKey(int seat);

// Whether the match is over once dealsScored deals have been scored.
bool Match_IsFinished(int dealsScored, int dealsPerMatch, std::array<int, 4> totals);

}  // namespace fs
