// The table's counter of declared combinations and the computer seats' plans for the deal.
//
// CountIt counts a seat's hand under a trump (the rule is Declared_Count) and writes the seat's
// texts of the declarations panel for every category the hand holds; a category the hand does
// not hold keeps its text, so a caller that wants a clean page clears the texts first. A count
// of a computer seat that finds a trump run also marks the seat as holding one, in that suit.
//
// WhatIsMyTrump decides, once at the start of the auction, a computer seat's trump and bid
// ceiling from its dealt hand (the rule is Computer_Plan). The human's hand is the three rows.
#pragma once

#include <span>
#include <vector>

#include "common/card.h"
#include "engine/scene.h"
#include "shell/shared/self_reference.h"

namespace fs {

class HowManyNumbers : public eng::Component {
 public:
  static inline HowManyNumbers* howManyNumbers = nullptr;
  SelfReference<&howManyNumbers> self_{this};

  // Bid ceilings of seats 2, 3, 4 for the deal; 0: the seat never raises.
  int p2TakesCnt = 0, p3TakesCnt = 0, p4TakesCnt = 0;
  // Trump codes of seats 2, 3, 4 (1 Hearts, 2 Spades, 3 Clubs, 4 Diamonds).
  int p2Trump = 0, p3Trump = 0, p4Trump = 0;
  // Seats 2, 3, 4 held a complete trump run in a count, and the suit of the last such count.
  bool p2150 = false, p3150 = false, p4150 = false;
  Suit p2T = Suit::Hearts, p3T = Suit::Hearts, p4T = Suit::Hearts;

  int& TakesCnt(int seat);
  int& TrumpCode(int seat);

  // The seat's hand as it stands: the human's rows in row order, or a computer seat's list.
  static std::vector<Card> SeatHand(int seat);

  // The declared-combination total of `hand` under `trump`, writing seat `seat`'s texts.
  int CountIt(std::span<const Card> hand, Suit trump, int seat);
  // The same for the seat's current hand.
  int CountIt(int seat, Suit trump);

  // Computer seat p (2..4): its trump code and bid ceiling for the deal.
  void WhatIsMyTrump(int p);
};

}  // namespace fs
