// Drives the match flow's panels as a player would, for tools and tests that play whole games:
// on the start panel it picks the mode, then the stake, then presses start; on the result panel
// it continues, or after the match end goes back for a new game; it closes the win panel. Every
// press is a real click on the panel's widget (ui::Panel::Click), with all the checks of a click.
#pragma once

#include "engine/app.h"

namespace fs {

// One press per call, on whichever panel is open and ready; true when it pressed something.
// gameMode is 1..3 and stakeRow 1..3 (the row of the mode's stakes). Meant to be called every
// frame.
bool MatchDriver_Act(eng::App& app, int gameMode, int stakeRow);

}  // namespace fs
