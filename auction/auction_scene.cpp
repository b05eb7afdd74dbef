#include "auction/auction_scene.h"

namespace fs {

void AuctionScene_Add(eng::World& world) {}

void AuctionScene_Abandon() {}

}  // namespace fs
