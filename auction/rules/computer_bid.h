// How a computer seat bids, and the bounds of the human's bid panel.
//
// At the start of every auction each computer seat looks at its hand once: it ranks the four
// suits by what the hand would declare under each as trump, and if the best reaches 240 it
// names that suit and will bid up to that total plus 50 (its ceiling). Otherwise it never
// raises and keeps a fallback trump for the case that it ends as declarer at the forced
// opening: the suit of a complete trump run it holds, else its longest suit.
//
// Suits are ranked by a stable ascending sort followed by a reversal of the list Hearts,
// Spades, Diamonds, Clubs, so equal keys go to Clubs, then Diamonds, then Spades, then Hearts.
//
// At its turn a seat raises while its ceiling is above the highest bid so far (the final
// offer), by a random step that shrinks as the ceiling comes near, and never beyond it.
#pragma once

#include <optional>
#include <span>

#include "common/card.h"
#include "common/random.h"

namespace fs {

inline constexpr int kBidOpening = 280;          // the dealer's forced opening bid
inline constexpr int kBidFirstFinalOffer = 290;  // the final offer before anyone has raised
inline constexpr int kBidStep = 10;
inline constexpr int kBidPanelTop = 3610;        // plus stops here
inline constexpr int kBidPanelFloor = 290;       // minus stops here
inline constexpr int kComputerMinDeclared = 240; // the lowest best total that earns a ceiling
inline constexpr int kComputerCeilingMargin = 50;

struct ComputerPlan {
  int trumpCode;  // 1 Hearts, 2 Spades, 3 Clubs, 4 Diamonds
  int ceiling;    // 0: the seat never raises
};

// The seat's trump and bid ceiling for the deal, from its dealt hand.
ComputerPlan Computer_Plan(std::span<const Card> hand);

// The seat's bid at its turn: nullopt to pass (ceiling not above the final offer), else an
// amount above the final offer and not above the ceiling. A ceiling more than 100 above
// draws a raise of 10..90, one more than 50 above a raise of 10..40, and a nearer ceiling is
// bid outright.
std::optional<int> Computer_Raise(int ceiling, int finalOffer, Rng& rng);

// The bid panel's plus: 10 more while the amount is below 3610, else unchanged.
int BidPanel_Plus(int amount);
// The bid panel's minus: 10 less only when the amount is above 290 and above the final offer
// plus 10, else unchanged; so it never goes below the amount the panel opened with.
int BidPanel_Minus(int amount, int finalOffer);

}  // namespace fs
