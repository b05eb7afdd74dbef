// Building the deck and dealing: the hand stacking by game mode, the shuffle, 20 cards to each
// seat, and the computer hands put away hidden at their seats.
#pragma once

#include "engine/scene.h"
#include "shell/shared/self_reference.h"
#include "table/rules/deal.h"

namespace fs {

class CardManagerStart : public eng::Component {
 public:
  static inline CardManagerStart* cardManagerStart = nullptr;
  SelfReference<&cardManagerStart> self_{this};

  // Build, stack, shuffle and deal, then DistributeCards::SetIt(). Relies on the per-deal reset:
  // the draw pile and all four hands are empty when it begins.
  void StartIt();

 private:
  DealHands hands_;
};

class DistributeCards : public eng::Component {
 public:
  static inline DistributeCards* distributeCards = nullptr;
  SelfReference<&distributeCards> self_{this};

  eng::ObjectId player2Pos, player3Pos, player4Pos;  // the computer seats' anchors

  // Puts the three computer hands at their seats at scale 0, then arms the human's hand layout.
  void SetIt();
};

}  // namespace fs
