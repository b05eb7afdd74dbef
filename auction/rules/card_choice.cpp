#include "auction/rules/card_choice.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace fs {

namespace {

// The five values from low to high; a card's rank is its value's place in this list.
constexpr std::array<int, 5> kValuesLowToHigh = {2, 3, 4, 10, 11};
constexpr int kRanks = 5;
constexpr int kNoRank = 5;  // a slot for values outside the five, never asked about

// Rank by value, for every byte a value can hold.
constexpr std::array<uint8_t, 256> kRankOfValue = [] {
  std::array<uint8_t, 256> ranks{};
  ranks.fill(kNoRank);
  for (int r = 0; r < kRanks; ++r) ranks[kValuesLowToHigh[r]] = uint8_t(r);
  return ranks;
}();

int RankOf(Card c) { return kRankOfValue[uint8_t(c.value)]; }

// The ranks whose value is above `above`, as bits.
uint32_t RanksAbove(int above) {
  uint32_t ranks = 0;
  for (int r = 0; r < kRanks; ++r) ranks |= uint32_t(kValuesLowToHigh[r] > above) << r;
  return ranks;
}

int LowestBit(uint32_t bits) { return std::countr_zero(bits); }
int HighestBit(uint32_t bits) { return int(std::bit_width(bits)) - 1; }

// Where each kind of card (suit and value) sits in the hand, as a set of hand positions, and
// which values each suit holds. The lowest card of a set of kinds is the earliest copy of the
// lowest value held, the highest card the latest copy of the highest value held: what a
// stable ascending sort of the hand (and its reversal) would put first. One pass over the hand
// answers every question the choice asks, without branching on the cards; this choice runs 80
// times per simulated deal. Positions from 32 on are not seen (a hand holds 20 cards).
class HandKinds {
 public:
  explicit HandKinds(std::span<const Card> hand) {
    const int n = std::min<int>(int(hand.size()), 32);
    uint32_t kinds = 0;
    for (int i = 0; i < n; ++i) {
      const int slot = Slot(int(hand[i].suit) & 3, RankOf(hand[i]));
      at_[slot] |= uint32_t(1) << i;
      kinds |= uint32_t(1) << slot;
    }
    for (int s = 0; s < 4; ++s) held_[s] = (kinds >> Slot(s, 0)) & ((1u << kRanks) - 1);
  }

  bool Holds(Suit s) const { return held_[int(s)] != 0; }

  // Lowest card of suit `s` whose value is above `above`; -1 when there is none.
  int LowestOf(Suit s, int above = 0) const {
    const uint32_t ranks = held_[int(s)] & RanksAbove(above);
    return ranks ? LowestBit(At(int(s), LowestBit(ranks))) : -1;
  }

  int HighestOf(Suit s) const {
    const uint32_t ranks = held_[int(s)];
    return ranks ? HighestBit(At(int(s), HighestBit(ranks))) : -1;
  }

  int LowestOfAll() const {
    const uint32_t ranks = held_[0] | held_[1] | held_[2] | held_[3];
    if (!ranks) return -1;
    const int r = LowestBit(ranks);
    return LowestBit(At(0, r) | At(1, r) | At(2, r) | At(3, r));
  }

  // Highest card outside suit `excluded`; -1 when there is none.
  int HighestOutside(Suit excluded) const {
    uint32_t ranks = 0;
    for (int s = 0; s < 4; ++s) ranks |= s == int(excluded) ? 0 : held_[s];
    if (!ranks) return -1;
    const int r = HighestBit(ranks);
    uint32_t at = 0;
    for (int s = 0; s < 4; ++s) at |= s == int(excluded) ? 0 : At(s, r);
    return HighestBit(at);
  }

 private:
  static int Slot(int suit, int rank) { return suit * 6 + rank; }
  uint32_t At(int suit, int rank) const { return at_[Slot(suit, rank)]; }

  std::array<uint32_t, 24> at_{};  // by suit and rank: bit i = hand card i is of that kind
  std::array<uint32_t, 4> held_{};  // by suit: bit r = a card of rank r is held
};

// What the choice needs to know of the cards already played to the trick.
struct TableSummary {
  Suit led;
  bool trumped;     // a trump lies on the table
  int highestLed;   // highest value of the led suit on the table
  int highestTrump; // highest trump value on the table; 0 when there is none
};

TableSummary Summarize(std::span<const Card> table, Suit trump) {
  TableSummary t{table.front().suit, false, 0, 0};
  for (Card c : table) {
    const int isLed = int(c.suit == t.led), isTrump = int(c.suit == trump);
    t.trumped |= bool(isTrump);
    t.highestLed = std::max(t.highestLed, isLed * c.value);
    t.highestTrump = std::max(t.highestTrump, isTrump * c.value);
  }
  return t;
}

// Trump must be played and must beat the table when it can: the cheapest trump above the
// table's highest trump, else the lowest trump.
int CheapestWinningTrump(const HandKinds& kinds, const TableSummary& t, Suit trump) {
  const int i = kinds.LowestOf(trump, t.highestTrump);
  return i >= 0 ? i : kinds.LowestOf(trump);
}

}  // namespace

int CardChoice_Find(std::span<const Card> hand, std::span<const Card> table, Suit trump) {
  if (hand.empty()) return -1;
  const HandKinds kinds(hand);

  // Leading: the highest card outside trump, or the highest trump when that is all there is.
  if (table.empty()) {
    const int i = kinds.HighestOutside(trump);
    return i >= 0 ? i : kinds.HighestOf(trump);
  }

  const TableSummary t = Summarize(table, trump);
  const bool last = table.size() >= 3;

  // Trump led: without trump the lowest card of all.
  if (t.led == trump) return kinds.Holds(trump) ? CheapestWinningTrump(kinds, t, trump) : kinds.LowestOfAll();

  // Led suit held: follow. With a trump on the table following is enough; otherwise a table
  // that can be beaten is beaten, by the last seat as cheaply as it can, by an earlier seat
  // with its highest card of the suit.
  if (kinds.Holds(t.led)) {
    if (t.trumped) return kinds.LowestOf(t.led);
    const int beat = kinds.LowestOf(t.led, t.highestLed);
    if (beat < 0) return kinds.LowestOf(t.led);
    return last ? beat : kinds.HighestOf(t.led);
  }

  // Void in the led suit: trump when possible, the lowest trump while nobody has trumped.
  if (!kinds.Holds(trump)) return kinds.LowestOfAll();
  if (!t.trumped) return kinds.LowestOf(trump);
  return CheapestWinningTrump(kinds, t, trump);
}

}  // namespace fs
