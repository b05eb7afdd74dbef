// The match flow's part of the table scene: its panels, buttons and views.
#pragma once

#include "engine/scene.h"

namespace fs {

// Adds the match flow's panels and views to the table scene, before StartTheGame (whose start
// opens the stake panel).
void MatchScene_Add(eng::World& world);

}  // namespace fs
