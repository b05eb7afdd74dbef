// The deal's trump and the table's trump badge.
//
// At the end of the auction the declarer names trump: a computer declarer by its plan, the
// human on the trump-select panel. SetTrump fixes it, shows it on the badge, counts every
// seat's declared combinations under it into the seats' labels and the auction record, and
// opens the declarations panel at seat 1. The trump stays until the next SetTrump; the badge is
// emptied at every new hand layout.
#pragma once

#include "common/card.h"
#include "engine/scene.h"
#include "shell/shared/self_reference.h"

namespace fs {

class TrumpManager : public eng::Component {
 public:
  static inline TrumpManager* trumpManager = nullptr;
  SelfReference<&trumpManager> self_{this};

  Suit trump = Suit::Hearts;  // the deal's trump; kept until the next SetTrump
  bool badgeShown = false;    // the badge shows the trump's icon
  // The badge's background: 6 for Hearts and Diamonds, 7 for Spades and Clubs.
  int badgeBg = 6;

  // The badge shows no suit.
  void ResetIt();
  // Fixes the deal's trump by its code (1 Hearts, 2 Spades, 3 Clubs, 4 Diamonds), counts the
  // seats' declared combinations under it and opens the declarations panel at seat 1. Any other
  // code changes neither the trump nor the seats' totals.
  void SetTrump(int p);
};

}  // namespace fs
