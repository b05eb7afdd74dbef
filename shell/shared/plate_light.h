// The light of the seats' name plates: lit for the seat to act. The table's components set it as
// they hand the turn on; the seats' view draws it.
#pragma once

#include <array>

#include "engine/app.h"

namespace fs {

struct PlateLight {
  // Index 0 is seat 1.
  static inline std::array<bool, 4> plateLit{};

  // Lights seat `seat` (1..4) alone; any other value darkens all four.
  static void LightOnly(int seat) {
    for (int s = 1; s <= 4; ++s) plateLit[size_t(s - 1)] = s == seat;
    eng::Redraw_Request();
  }
};

}  // namespace fs
