// What the table screen draws: the felt, the 80 cards, the seats with their names, avatars and
// numbers. Views only read the state of the table's components.
#pragma once

#include "engine/app.h"
#include "engine/video.h"
#include "engine/scene.h"

namespace fs {

// The table felt, behind everything.
class FeltView : public eng::Component {
 public:
  bool Draws() const override { return true; }
  int DrawLayer() const override { return -100; }
  void Draw(eng::DrawContext& dc) const override;
};

// Every card of the deck, farther ones first.
class CardsView : public eng::Component {
 public:
  bool Draws() const override { return true; }
  int DrawLayer() const override { return 10; }
  void Draw(eng::DrawContext& dc) const override;
};

// Where seat `seat`'s plate stands on the screen, in reference pixels.
eng::Rect SeatsView_Plate(int seat);
// The rectangle that a computer seat's hidden hand of 20 backs stays within.
eng::Rect SeatsView_FanBounds(int seat);

// The four seats: avatar, name plate (lit for the seat to act), match total, bid and deal numbers;
// the human's score row; the computer seats' hidden hands as small fans of backs. The plates'
// light is PlateLight's.
class SeatsView : public eng::Component {
 public:
  bool Draws() const override { return true; }
  int DrawLayer() const override { return 1000; }
  void Draw(eng::DrawContext& dc) const override;
};

}  // namespace fs
