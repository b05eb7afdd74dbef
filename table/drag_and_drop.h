// The human's card input, the play legality test and the throw of the human's card.
//
// On the human's turn one touch picks one card of the hand's three rows. In tap mode the tapped
// card lifts and is tested; in drag mode it follows the finger and is tested when released
// above the release line (world y 0.5). An illegal card, or a dragged card released on or below
// the line, glides back to where it was picked. A legal card leaves its row and flies to the
// human's spot on the table; a trump certain to win is slammed: it flies toward the camera,
// drops onto the table with a puff of dust and a knock. Once the card lies on the table it joins
// the trick and the turn passes to seat 2, or the trick is collected after its fourth card.
//
// Only one card is ever on its way: from the pick until the card is back in its row or committed,
// every new touch is ignored, in both modes. Every timed step runs in the running deal's group,
// and tween completions check that the deal is still the one they began in.
#pragma once

#include <cstdint>

#include "engine/app.h"
#include "engine/particles.h"
#include "engine/scene.h"
#include "engine/sequence.h"
#include "shell/shared/self_reference.h"

namespace fs {

class DragAndDrop : public eng::Component {
 public:
  static inline DragAndDrop* dragAndDrop = nullptr;
  SelfReference<&dragAndDrop> self_{this};

  // Scene data: the human's spot on the table (only x is read).
  eng::ObjectId WpDiscardedP1;

  // Input.
  eng::Touch touch;      // copy of this frame's touch
  eng::Vec3 pos;         // its screen position (reference pixels), z 0
  bool dragging = false; // drag mode: a card follows the finger
  float dist = 0;        // drag mode: the held card's depth in front of the camera
  eng::ObjectId touchGo; // the picked card (the last one; it stays set after the turn)
  eng::ObjectId toDrag;  // drag mode: the card that follows the finger
  eng::Vec3 offset;      // drag mode: card position minus the world point under the finger
  float touchGoX = 0, touchGoY = 0, touchGoZ = 0;  // where the picked card lay: where it goes back to
  bool b = false;        // busy (tap mode): a tapped card is lifting, being tested, returning or flying
  bool dragBusy = false; // busy (drag mode): a dragged card is held, being tested, returning or flying

  // Throw.
  float rnd1 = 0;  // landing height (world y)
  float rnd2 = 0;  // landing tilt about the view axis, degrees
  eng::ParticleSystem dustPs{eng::Particles_Dust()};  // the puff under a slammed card

  void Update() override;
  bool Draws() const override { return true; }
  // The dust is drawn over the felt and under the cards (layer 10): it billows out from under
  // the slammed card instead of clouding its face.
  int DrawLayer() const override { return 5; }
  void Draw(eng::DrawContext& dc) const override;

  // Tap mode: a touch has begun.
  void TouchIt();
  // Drag mode: a touch has begun, moved, ended or was cancelled.
  void KeepIt();
  void DragIt();
  void LeaveIt();
  // The picked card glides back to where it was picked; the busy flags clear when it is there.
  void SendBack();
  // false: clears the busy flags. true: the landing step of a thrown card.
  void SetB(bool a);

  // The legality test of the picked card; dd is true for a drag pick. A legal card is thrown,
  // an illegal one sent back.
  void ThrowPaper(bool dd);
  // The throw of a legal card: it leaves its row and flies, normally or as a slam.
  void ThrowPaper1(bool dd);
  // Whether the picked trump is thrown as a slam (it can no longer be beaten in this trick).
  bool IsItTheBiggest() const;
  // Flies the card to the human's spot at depth z in t seconds; lands by SetB(true).
  void ThrowPaper2(float z, float t);
  // The dust puff at the landed card and the knock.
  void PlayDustPs();
  // After t seconds: the card joins the trick and the turn moves on.
  eng::Seq ThrowPaper3(float t);

  // The card between leaving its row and joining the trick; null otherwise.
  eng::ObjectId CardInFlight() const { return inFlight_; }

 private:
  bool Busy() const { return b || dragBusy; }
  // The card of the human's rows under `pos`; null when the nearest hit is anything else.
  eng::ObjectId PickCard() const;
  bool InHand(eng::ObjectId card) const;
  // Forgets a pick that a new deal has abandoned.
  void DropAbandonedPick();

  eng::ObjectId inFlight_;
  uint32_t seenGroup_ = 0;
};

class SetToTthrowPaper : public eng::Component {
 public:
  static inline SetToTthrowPaper* setToTthrowPaper = nullptr;
  SelfReference<&setToTthrowPaper> self_{this};
  int tt = 0;  // the play mode: 1 tap, anything else drag

  // Reads the stored "ToTthrowPaper" (0, drag mode, when absent).
  void Start() override;
  int GetIt() const { return tt; }
  // Stores the play mode and applies it from the next touch.
  void SetIt(int p);
};

}  // namespace fs
