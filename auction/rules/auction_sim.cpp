/*
 * Runs an auction as a loop over the seats: plans are fixed first, then each turn either lifts the
 * final offer or marks the seat as passed. The outcome is read off the last raiser, or the dealer
 * when nobody raised.
 */
#include "auction/rules/auction_sim.h"

#include "auction/rules/combinations.h"

namespace fs {

AuctionOutcome Auction_Simulate(const std::array<std::span<const Card>, 4>& hands, int dealer, Rng& rng) {
  if (dealer < 1 || dealer > 4) dealer = 4;
  AuctionOutcome out;
  for (int s = 0; s < 4; ++s) out.plans[size_t(s)] = Computer_Plan(hands[size_t(s)]);

  int highest = kBidOpening;
  int highestSeat = dealer;
  // A best total of 240 gives ceiling 290 and passes even here, while 250 gives ceiling 300 and
  // bids 300.
  int finalOffer = kBidFirstFinalOffer;
  std::array<bool, 4> passed{};
  int passes = 0;
  int lastRaiser = 0;
  // The dealer's turn comes last, so when the other three pass first it is declarer at 280 without
  // being asked.
  int seat = dealer % 4 + 1;
  while (passes < 3) {
    if (passed[size_t(seat - 1)]) {
      seat = seat % 4 + 1;
      continue;
    }
    // Unreachable with four seats and three passes, kept as the table keeps it: the last
    // raiser is never asked to outbid itself.
    if (seat == lastRaiser) break;
    std::optional<int> bid = Computer_Raise(out.plans[size_t(seat - 1)].ceiling, finalOffer, rng);
    if (bid) {
      highest = finalOffer = *bid;
      highestSeat = lastRaiser = seat;
      ++out.raises;
    } else {
      passed[size_t(seat - 1)] = true;
      ++passes;
    }
    seat = seat % 4 + 1;
  }

  out.declarer = highestSeat;
  out.contract = highest;
  out.trump = Suit_FromTrumpCode(out.plans[size_t(highestSeat - 1)].trumpCode).value_or(Suit::Hearts);
  for (int s = 0; s < 4; ++s) out.declared[size_t(s)] = Declared_Count(hands[size_t(s)], out.trump).total;
  return out;
}

}  // namespace fs
