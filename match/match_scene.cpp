#include "match/match_scene.h"

namespace fs {

void MatchScene_Add(eng::World& world) {}

}  // namespace fs
