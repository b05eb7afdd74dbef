// Whether the card the human picked may be played on the current trick.
//
// The obligations, in short: the leader plays anything. When trump is led, a player holding
// trump must play trump and must beat the highest trump on the table when one of their trumps
// can. When another suit is led, a player holding that suit must follow it; they must also beat
// the highest card of that suit on the table when they can, unless someone has already trumped,
// in which case following is enough. A player void in the led suit but holding trump must
// trump, and must over-trump the highest trump on the table when they can. A player void in
// both may play anything. To beat is to be strictly greater: an equal value never beats.
#pragma once

#include <span>

#include "common/card.h"

namespace fs {

// `hand` is the player's whole hand, the picked card included; `table` is the current trick in
// play order (element 0 the led card).
bool Play_IsLegal(Card picked, std::span<const Card> hand, std::span<const Card> table, Suit trump);

}  // namespace fs
