// Plays the human's part of the auction through the real panels, for the autoplay tool and
// tests: every decision is a click on a panel's button (ui::Panel::Click), with the same checks
// a player's click goes through.
//
// The human decides as a computer seat would: on the bid panel it bids what the computer rule
// bids for its hand (Computer_Plan, then Computer_Raise against the final offer), reaching the
// amount with plus or minus, or passes; as declarer it names the suit the computer rule names;
// it confirms the trump panel, and pages the declarations panel to seat 4 and closes it.
#pragma once

#include <optional>
#include <vector>

#include "common/card.h"
#include "common/random.h"
#include "engine/app.h"

namespace fs {

// One step of the human's part, called every frame: acts on the front panel that waits for the
// human and is fully open. Returns true when it clicked something.
bool AuctionDriver_Act(eng::App& app, Rng& rng);

// The human's hand as it stands (the three rows, in row order).
std::vector<Card> AuctionDriver_HumanHand();

// What the computer rule bids for the human now: nullopt to pass. Draws from rng as a
// computer seat's raise does.
std::optional<int> AuctionDriver_HumanBid(Rng& rng);

// Clicks plus or minus on the open bid panel until its amount is `amount`, or as near as the
// panel's bounds allow; true when the amount was reached.
bool AuctionDriver_SetAmount(int amount);

// Which auction panel waits for the human, front first; None when none is fully open.
enum class AuctionPanelKind { None, Bid, TrumpSelect, Trump, Declarations };
AuctionPanelKind AuctionDriver_OpenPanel();

}  // namespace fs
