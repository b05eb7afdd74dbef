// Ends every trick: decides the winner, shows the winning card, gathers the four cards, flips
// them and flies them to the winner's pile, credits the points and hands the lead to the
// winner; after the twentieth trick it hands the deal over to scoring.
//
// Time line from the fourth card: 0.4 s the winner is decided and its card rises; 0.8 s the
// cards gather; 1.0 s they flip and fly (until 1.9 s); 1.5 s the points are credited and the
// winner leads.
#pragma once

#include "common/card.h"
#include "engine/scene.h"
#include "engine/sequence.h"
#include "shell/shared/self_reference.h"
#include "table/card_manager.h"

namespace fs {

class CollectThePapers : public eng::Component {
 public:
  static inline CollectThePapers* collectThePapers = nullptr;
  SelfReference<&collectThePapers> self_{this};

  // The depth at which the next card of a trick lands; 0 at each trick's start, 0.1 lower per card.
  static inline float z = 0;
  CardList collectLst;  // every card collected in this deal, in collection order
  eng::ObjectId player1Pos, player2Pos, player3Pos, player4Pos;  // the seats' pile points
  int winner = 0;       // the seat that won the trick being collected (the last trick's at deal end)
  Suit tag1 = Suit::Clubs;  // the trick's winning suit
  int name1 = 0;        // the trick's winning value
  eng::ObjectId go;     // the winning card
  int cnt = 0;          // the trick's points

  void ResetCount() { collectLst.clear(); }
  // Collects the current trick after t seconds: started (on the seat's own object) by the seat
  // whose card completed the trick.
  eng::Seq CollectIt(float t);

 private:
  void CollectPart5(uint32_t group);
  eng::Seq CollectIt1(float t);
  eng::Seq CollectIt2();
  void Finish();
  eng::Seq FinishEnum();
};

}  // namespace fs
