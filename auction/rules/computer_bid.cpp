#include "auction/rules/computer_bid.h"

#include <algorithm>
#include <array>

#include "auction/rules/combinations.h"

namespace fs {
namespace {

// The order the suits are put into the ranking; the reversal makes the last of equals win.
constexpr std::array<Suit, 4> kRankingOrder = {Suit::Hearts, Suit::Spades, Suit::Diamonds, Suit::Clubs};

// The best of the four suits: stable ascending sort, then reversal, then the first entry.
// That is the greatest number, and of equal numbers the one put in last: a single pass that
// keeps a later equal entry gives the same answer without sorting.
Suit BestSuit(const std::array<int, 4>& numInRankingOrder) {
  size_t best = 0;
  for (size_t i = 1; i < numInRankingOrder.size(); ++i)
    if (numInRankingOrder[i] >= numInRankingOrder[best]) best = i;
  return kRankingOrder[best];
}

// The suit the hand holds most cards of.
Suit LongestSuit(std::span<const Card> hand) {
  std::array<int, 4> cards{};
  for (Card c : hand)
    for (size_t i = 0; i < kRankingOrder.size(); ++i)
      if (c.suit == kRankingOrder[i]) ++cards[i];
  return BestSuit(cards);
}

}  // namespace

ComputerPlan Computer_Plan(std::span<const Card> hand) {
  std::array<int, 4> totals{};
  std::optional<Suit> runSuit;  // the last suit, in ranking order, holding a complete run
  std::array<Declared, 4> each = Declared_CountEachTrump(hand);
  for (size_t i = 0; i < kRankingOrder.size(); ++i) {
    const Declared& d = each[size_t(kRankingOrder[i])];
    totals[i] = d.total;
    if (d.trumpRun) runSuit = kRankingOrder[i];
  }

  Suit best = BestSuit(totals);
  int bestTotal = *std::max_element(totals.begin(), totals.end());
  if (bestTotal >= kComputerMinDeclared) return {Suit_TrumpCode(best), bestTotal + kComputerCeilingMargin};

  Suit fallback = runSuit ? *runSuit : LongestSuit(hand);
  return {Suit_TrumpCode(fallback), 0};
}

std::optional<int> Computer_Raise(int ceiling, int finalOffer, Rng& rng) {
  if (ceiling <= finalOffer) return std::nullopt;
  if (ceiling > finalOffer + 100) return finalOffer + kBidStep * rng.Range(1, 10);
  if (ceiling > finalOffer + 50) return finalOffer + kBidStep * rng.Range(1, 5);
  return ceiling;
}

int BidPanel_Plus(int amount) { return amount < kBidPanelTop ? amount + kBidStep : amount; }

int BidPanel_Minus(int amount, int finalOffer) {
  if (amount > kBidPanelFloor && amount > finalOffer + kBidStep) return amount - kBidStep;
  return amount;
}

}  // namespace fs
