// The auction's part of the table scene: its components, panels and views.
#pragma once

#include "engine/scene.h"

namespace fs {

// Adds the auction's panels and views to the table scene (its record components are added by
// the table scene itself).
void AuctionScene_Add(eng::World& world);

// A deal is abandoned (redeal, back to the start panel): the bid and trump panels close, the
// turn arrow hides and stops. The abandoned deal's timed steps are stopped by the deal's group.
void AuctionScene_Abandon();

}  // namespace fs
