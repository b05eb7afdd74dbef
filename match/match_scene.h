// The match flow's part of the table scene: the gold, the toast and the loading cover, the stake
// panel, the result and win panels, and the table's redeal and restart buttons.
#pragma once

#include "engine/scene.h"

namespace fs {

// Panel layers. The redeal and restart buttons stand above every panel's shade and the loading
// cover: pressed while no deal is being played they answer with message 18, so they are never
// covered; no panel reaches into their corner.
inline constexpr int kLayerBetPanel = 1300;
inline constexpr int kLayerFinishPanel = 1300;
inline constexpr int kLayerWinPanel = 1400;
inline constexpr int kLayerGiftPanel = 1450;
inline constexpr int kLayerGoldButton = 1460;  // the gold badge and its button: above every panel but the loading cover
inline constexpr int kLayerLoadingPanel = 1500;
inline constexpr int kLayerTableButtons = 1600;
inline constexpr int kLayerNotification = 1700;

// Adds the match flow's components and panels to the table scene, before StartTheGame (whose
// start opens the stake panel). GoldManager and the toast come before ReturnTheGold, which uses
// both at its start.
void MatchScene_Add(eng::World& world);

}  // namespace fs
