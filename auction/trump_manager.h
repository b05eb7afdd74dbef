// The deal's trump and the table's trump badge.
#pragma once

#include "common/card.h"
#include "engine/scene.h"

namespace fs {

class TrumpManager : public eng::Component {
 public:
  static inline TrumpManager* trumpManager = nullptr;
  TrumpManager() { trumpManager = this; }
  ~TrumpManager() override {
    if (trumpManager == this) trumpManager = nullptr;
  }

  Suit trump = Suit::Hearts;  // the deal's trump; kept until the next SetTrump
  bool badgeShown = false;    // the badge shows the trump's icon

  // The badge shows no suit.
  void ResetIt() { badgeShown = false; }
  // Fixes the deal's trump by its code (1 Hearts, 2 Spades, 3 Clubs, 4 Diamonds); any other code
  // changes nothing.
  void SetTrumpSuit(int code);
};

}  // namespace fs
