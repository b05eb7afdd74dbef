#include "table/rules/legality.h"

namespace fs {

namespace {

bool Holds(std::span<const Card> cards, Suit s) {
  for (Card c : cards)
    if (c.suit == s) return true;
  return false;
}

bool HoldsAbove(std::span<const Card> cards, Suit s, int value) {
  for (Card c : cards)
    if (c.suit == s && c.value > value) return true;
  return false;
}

// The highest value of suit `s` among `cards`; 0 when there is none.
int Highest(std::span<const Card> cards, Suit s) {
  int best = 0;
  for (Card c : cards)
    if (c.suit == s && c.value > best) best = c.value;
  return best;
}

// The card must beat the table's highest card of suit `s` when the hand can.
bool BeatsWhenItCan(Card picked, std::span<const Card> hand, std::span<const Card> table, Suit s) {
  const int m = Highest(table, s);
  if (HoldsAbove(hand, s, m)) return picked.value > m;
  return true;
}

}  // namespace

bool Play_IsLegal(Card picked, std::span<const Card> hand, std::span<const Card> table, Suit trump) {
  if (table.empty()) return true;
  const Suit led = table.front().suit;

  if (led == trump) {
    if (!Holds(hand, trump)) return true;
    if (picked.suit != trump) return false;
    return BeatsWhenItCan(picked, hand, table, trump);
  }

  if (Holds(hand, led)) {
    if (picked.suit != led) return false;
    if (Holds(table, trump)) return true;
    return BeatsWhenItCan(picked, hand, table, led);
  }

  if (Holds(hand, trump)) {
    if (picked.suit != trump) return false;
    if (!Holds(table, trump)) return true;
    return BeatsWhenItCan(picked, hand, table, trump);
  }

  return true;
}

}  // namespace fs
