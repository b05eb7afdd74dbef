// Ends every trick: decides the winner, gathers the four cards to the winner's pile, credits the
// points and hands the lead on; after the twentieth trick it hands the deal over to scoring.
#pragma once

#include "engine/scene.h"
#include "engine/sequence.h"
#include "table/card_manager.h"

namespace fs {

class CollectThePapers : public eng::Component {
 public:
  static inline CollectThePapers* collectThePapers = nullptr;
  CollectThePapers() { collectThePapers = this; }
  ~CollectThePapers() override {
    if (collectThePapers == this) collectThePapers = nullptr;
  }

  // The depth at which the next card of a trick lands; 0 at each trick's start, 0.1 lower per card.
  static inline float z = 0;
  CardList collectLst;  // every card collected in this deal, in collection order
  eng::ObjectId player1Pos, player2Pos, player3Pos, player4Pos;  // the seats' pile points
  int winner = 0;

  void ResetCount() { collectLst.clear(); }
  // Collects the current trick after t seconds: started (on the seat's own object) by the seat
  // whose card completed the trick.
  eng::Seq CollectIt(float t);
};

}  // namespace fs
