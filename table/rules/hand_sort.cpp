/*
 * Regroups a hand of card ids for display and cuts it into rows; the split keeps the order it is
 * given, so sorting must come first.
 */
#include "table/rules/hand_sort.h"

#include <algorithm>
#include <array>

#include "common/card.h"

namespace fs {

void Hand_SortForRows(std::vector<int>& ids) {
  const auto& deck = Deck_Standard();

  // Split by suit, keeping the hand order within each suit.
  std::array<std::vector<int>, 4> bySuit;
  for (int id : ids) bySuit[int(deck[id].suit)].push_back(id);

  // The ids already sit in bySuit, so the caller's vector can be emptied and refilled.
  ids.clear();
  for (Suit s : {Suit::Spades, Suit::Hearts, Suit::Clubs, Suit::Diamonds}) {
    std::vector<int>& list = bySuit[int(s)];
    if (list.empty()) continue;
    std::stable_sort(list.begin(), list.end(),
                     [&](int a, int b) { return deck[a].value < deck[b].value; });
    std::reverse(list.begin(), list.end());
    ids.insert(ids.end(), list.begin(), list.end());
  }
}

HandRows Hand_SplitRows(const std::vector<int>& sorted) {
  HandRows rows;
  size_t next = 0;
  auto fill = [&](std::vector<int>& row, size_t count) {
    // All three fills share next, so 16 cards give rows of 7, 7 and 2.
    for (size_t k = 0; k < count && next < sorted.size(); ++k) row.push_back(sorted[next++]);
  };
  fill(rows.top, 7);
  fill(rows.middle, 7);
  fill(rows.bottom, 6);
  return rows;
}

}  // namespace fs
