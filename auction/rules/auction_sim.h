// A whole auction at the rules level, for simulation and benchmarks: all four seats bid by the
// computer rule (the human's seat too), from the dealer's forced opening to the third pass,
// then the declarer names trump and every seat's declared combinations are counted under it.
//
// The order of play is the table's: the seat after the dealer bids first, seats take turns in
// the order 1, 2, 3, 4, 1, ..., a seat that passed is skipped, and the auction ends as soon as
// three seats have passed. The dealer holds the forced 280 without having raised, so it is
// asked in its turn like every other seat. Each seat's plan (trump and ceiling) is decided once
// from its dealt hand; a raise draws from the given random source exactly as at the table, so
// the same source in the same state gives the same auction.
#pragma once

#include <array>
#include <span>

#include "auction/rules/computer_bid.h"
#include "common/card.h"
#include "common/random.h"

namespace fs {

struct AuctionOutcome {
  int declarer = 0;                  // 1..4
  int contract = 0;                  // the declarer's bid; 280 when nobody raised
  Suit trump = Suit::Hearts;         // the declarer's trump
  std::array<int, 4> declared{};     // each seat's declared-combination total under trump
  std::array<ComputerPlan, 4> plans{};  // each seat's plan, seat 1 at index 0
  int raises = 0;                    // bids made after the forced opening
};

// The auction of one deal. hands[0] is seat 1; dealer is 1..4 (any other value is taken as 4,
// the dealer of a new match).
AuctionOutcome Auction_Simulate(const std::array<std::span<const Card>, 4>& hands, int dealer, Rng& rng);

}  // namespace fs
