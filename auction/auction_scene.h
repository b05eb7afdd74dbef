// The auction's part of the table scene: its components, panels and views.
#pragma once

#include "engine/scene.h"

namespace fs {

// Adds the auction's counter of combinations, the declarations page, the panels, the turn arrow
// and the pass puff, and their view, to the table scene. The record components (TenderManager,
// BidManager, TrumpManager) are added by the table scene first, on their own object.
void AuctionScene_Add(eng::World& world);

// A deal is abandoned (redeal, back to the start panel): the bid, trump-select, trump and
// declarations panels close, the turn arrow hides and stops. The abandoned deal's timed steps
// are stopped by the deal's group, and its panels' buttons no longer act.
void AuctionScene_Abandon();

}  // namespace fs
