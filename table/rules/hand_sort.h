// Sorting the human's hand and splitting it into the three rows it is shown in.
//
// The hand is grouped by suit in the order Spades, Hearts, Clubs, Diamonds; within a suit the
// cards go from the highest value down. Each suit is sorted ascending with a stable sort and
// then reversed, so two identical cards end up in the reverse of their order in the dealt hand.
// The sorted hand then fills the rows front to back: 7 cards on top, 7 in the middle, 6 at the
// bottom; a row may hold several suits and a suit may run over two rows.
//
// Cards are card ids, each in 0..79 (indices into Deck_Standard()).
#pragma once

#include <vector>

namespace fs {

// Sorts `ids` in place into the hand order described above.
void Hand_SortForRows(std::vector<int>& ids);

struct HandRows {
  std::vector<int> top, middle, bottom;
};

// Splits a sorted hand: the first 7 ids to the top row, the next 7 to the middle row, the next
// 6 to the bottom row. A shorter hand fills the rows in the same order as far as it goes; ids
// beyond the twentieth have no row and are left out.
HandRows Hand_SplitRows(const std::vector<int>& sorted);

}  // namespace fs
