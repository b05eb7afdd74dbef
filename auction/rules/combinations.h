// Declared combinations: what a hand declares under a given trump before trick play.
//
// A hand declares ten categories of combination: the sets of four aces, kings, queens and
// jacks (one card of the value in every suit), the marriage (king and queen) of each suit,
// the trump run (ace, ten, king, queen and jack of trump) and the finik (queen of Spades
// with jack of Diamonds). Combinations are counted, never removed from the hand, so one card
// may serve several of them; the only exception is that the trump king and queen used by a
// trump run are not counted again for a trump marriage. Each category is held k = 0..4 times
// and scores by its own table; the declarations panel shows each value with a "*k" badge.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "common/card.h"

namespace fs {

// The declarations panel's row order.
enum class Category { As, King, Quin, Jack, HeartsMary, SpadesMary, DiamondsMary, ClubsMary, Trump, Finik };

inline constexpr int kCategoryCount = 10;

struct Declared {
  int total = 0;
  std::array<int, kCategoryCount> points{};  // indexed by Category; 0 = none held
  bool trumpRun = false;                     // at least one complete trump run
};

// The declared combinations of a hand under trump. Cards with a value outside the deck's
// five values are ignored; a category held more than four times (impossible with one deck)
// scores as four.
Declared Declared_Count(std::span<const Card> hand, Suit trump);
// The count under each of the four trumps at once, indexed by the suit's value.
std::array<Declared, 4> Declared_CountEachTrump(std::span<const Card> hand);

// The multiplier badge "*1" .. "*4" for a category's points, as the declarations panel shows
// it. The four marriage rows read the trump line when the row's suit is the trump. Empty for
// 0 and for any value the row does not hold.
std::string_view Declared_Badge(Category category, int points, Suit trump);

// "as", "king", "quin", "jack", "heartsMary", "spadesMary", "diamondsMary", "clubsMary",
// "trump", "finik".
std::string_view Category_Name(Category category);

}  // namespace fs
