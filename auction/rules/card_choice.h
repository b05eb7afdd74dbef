// The card a computer seat plays in trick play.
//
// The rule is fixed and looks only at the seat's own hand, the cards already in the trick and
// the trump. Leading, the seat plays its highest card outside trump (its highest trump when it
// holds nothing else). Following, it obeys the same obligations as the human: follow the led
// suit, or trump when void, beating the table when it can and must. Where it must beat, the
// last seat beats as cheaply as it can; an earlier seat following a plain suit plays its
// highest card of that suit. Everywhere else it plays its lowest fitting card.
//
// Ties between equal values: the lowest card of a kind is the earliest in hand order, the
// highest card of a kind is the latest in hand order.
#pragma once

#include <span>

#include "common/card.h"

namespace fs {

// Index into `hand` of the card to play; `table` holds 0 to 3 cards in play order. The seat is
// only asked while it holds cards; an empty hand gives -1. A hand holds at most 20 cards; only
// its first 32 are looked at.
int CardChoice_Find(std::span<const Card> hand, std::span<const Card> table, Suit trump);

}  // namespace fs
