// Small value types shared by the scene, sequences and tweens.
#pragma once

#include <cstdint>

namespace fs::eng {

// A scene object's handle: an index and a generation. A handle to a destroyed object goes stale
// and every use of it is a no-op, never a crash.
struct ObjectId {
  uint32_t index = 0;       // 0 is the null handle
  uint32_t generation = 0;
  bool IsNull() const { return index == 0; }
  explicit operator bool() const { return index != 0; }
  friend bool operator==(ObjectId, ObjectId) = default;
};

}  // namespace fs::eng
