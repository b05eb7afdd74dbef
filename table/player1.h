// The human's hand: at the fixed step after a deal it is sorted by suit and value and flies
// into three rows of 7, 7 and 6 cards. After every card the human plays the rows are laid out
// again on the way-points made for their new sizes.
#pragma once

#include <array>
#include <vector>

#include "engine/scene.h"
#include "engine/sequence.h"
#include "shell/shared/self_reference.h"
#include "table/card_manager.h"

namespace fs {

// The places of the human's cards: for each row and each row size n, n way-points. A way-point's
// position is where a card lies, the z angle of its rotation the card's tilt.
class WayPoints : public eng::Component {
 public:
  static inline WayPoints* wayPoints = nullptr;
  SelfReference<&wayPoints> self_{this};

  // [row size - 1] -> the way-points of that size; top and middle up to 7, bottom up to 6.
  std::array<std::vector<eng::ObjectId>, 7> wpTop, wpMiddle;
  std::array<std::vector<eng::ObjectId>, 6> wpBottom;

  // Creates all twenty lists in the world.
  void CreateAll(eng::World& world);
};

class SetPos : public eng::Component {
 public:
  static inline SetPos* setPos = nullptr;
  SelfReference<&setPos> self_{this};

  float rnd = 0;  // the duration of the card tween being started

  // With p, split lst (the sorted hand) into the three rows first; then lay out the rows.
  void SetIt(CardList& lst, bool p);

 private:
  void LayOutRow(const CardList& row, const std::vector<eng::ObjectId>* lists, int maxSize);
};

class Player1 : public eng::Component {
 public:
  static inline Player1* player1 = nullptr;
  SelfReference<&player1> self_{this};

  eng::ObjectId player1Pos, player2Pos, player3Pos, player4Pos;  // the four seats' anchors
  bool order = false;          // one-shot: the next fixed step lays the hand out
  float x = 0, y = 0, z = 0;   // the start point the dealt cards fly from
  float t = 2.0f;              // the wait handed to the auction's first turn

  void FixedUpdate() override;
  bool UsesFixedUpdate() const override { return true; }
  eng::Seq ReOrder(CardList& lst);
};

// Sorts the hand list by suit (Spades, Hearts, Clubs, Diamonds) and value, high to low.
void PutInOrder_SortHand(CardList& hand);

}  // namespace fs
