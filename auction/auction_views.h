// What the auction draws on the table itself: the pass puffs and the turn arrow.
#pragma once

#include "engine/app.h"
#include "engine/scene.h"

namespace fs {

// The pass puffs of the auction and, above them, the turn arrow: a small bright arrow at the
// arrow object's place, pointing at the seat whose turn it is. It reads BidManager only.
class AuctionTableView : public eng::Component {
 public:
  bool Draws() const override { return true; }
  int DrawLayer() const override { return 1010; }
  void Draw(eng::DrawContext& dc) const override;
};

}  // namespace fs
