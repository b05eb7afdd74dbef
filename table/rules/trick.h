// Deciding a trick, and whether the human's card is thrown as a slam.
//
// A trick is won by its highest trump, or when no trump was played by the highest card of the
// led suit; cards of other suits never win. Of two identical winning cards the one played
// first wins. The trick is worth the plain sum of its card values.
//
// A slam is how a trump that is certain to win is thrown: it only changes the throw's
// animation, never the trick. A trump slams when every copy of every higher trump value is
// gone in an earlier trick or held by the human, and no equal trump already lies on the table;
// or, when the human plays last, when it is greater than every trump on the table.
#pragma once

#include <span>

#include "common/card.h"
#include "common/trick_log.h"

namespace fs {

// Index into `log` of the winning entry; -1 for an empty log.
int Trick_WinnerIndex(std::span<const PlayOrderList> log, Suit trump);

// The trick's points: the sum of the card values.
int Trick_Points(std::span<const Card> cards);

// Whether the human throws `card` as a slam. `table` holds the cards already in the trick, in
// play order; `goneOrHeld` the cards collected in this deal's earlier tricks together with the
// human's remaining hand, `card` itself no longer among them.
bool Throw_IsSlam(Card card, std::span<const Card> table, std::span<const Card> goneOrHeld, Suit trump);

}  // namespace fs
