/*
 * Finds a trick's winner in two passes over the play log, first the winning suit's best value,
 * then its earliest holder. The slam test works on plain cards and shares no state with it.
 */
#include "table/rules/trick.h"

#include <algorithm>

namespace fs {

namespace {

constexpr int kCopiesPerCard = 4;

// The played trump can no longer be beaten in this trick.
bool IsTheBiggest(Card card, std::span<const Card> table, std::span<const Card> goneOrHeld) {
  for (int higher : kValuesHighToLow) {
    if (higher <= card.value) break;
    int count = 0;
    for (Card c : goneOrHeld)
      if (c.suit == card.suit && c.value == higher) ++count;
    // A higher copy still out or on the table is missing from goneOrHeld: a trump 4 needs four 11s
    // and four 10s there.
    if (count != kCopiesPerCard) return false;
  }
  for (Card c : table)
    if (c == card) return false;  // an equal card played earlier would win
  return true;
}

}  // namespace

int Trick_WinnerIndex(std::span<const PlayOrderList> log, Suit trump) {
  if (log.empty()) return -1;
  bool trumped = false;
  for (const PlayOrderList& e : log) trumped |= e.tag == trump;
  const Suit winningSuit = trumped ? trump : log.front().tag;

  int bestValue = 0;
  // Other suits count as 0, so a lone trump 2 beats a led 11.
  for (const PlayOrderList& e : log) bestValue = std::max(bestValue, e.tag == winningSuit ? e.name : 0);
  // The first of identical winning cards wins.
  for (int i = 0; i < int(log.size()); ++i)
    if (log[i].tag == winningSuit && log[i].name == bestValue) return i;
  return -1;
}

int Trick_Points(std::span<const Card> cards) {
  int points = 0;
  for (Card c : cards) points += c.value;
  return points;
}

bool Throw_IsSlam(Card card, std::span<const Card> table, std::span<const Card> goneOrHeld, Suit trump) {
  if (card.suit != trump) return false;
  if (IsTheBiggest(card, table, goneOrHeld)) return true;
  if (table.size() == 3) {
    // Nobody plays after the fourth card, so only trumps already down matter.
    for (Card c : table)
      if (c.suit == trump && c.value >= card.value) return false;
    return true;
  }
  return false;
}

}  // namespace fs
