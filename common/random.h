// One seeded random source. Every random choice of the game draws from one of these, so a
// seed replays a whole match. The generator is PCG32 and the range reductions are our own,
// so results are the same on every platform and standard library.
#pragma once

#include <cstdint>

namespace fs {

class Rng {
 public:
  explicit Rng(uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }

  void Seed(uint64_t seed) {
    state_ = 0;
    inc_ = (seed << 1u) | 1u;
    Next();
    state_ += 0x9e3779b97f4a7c15ULL ^ seed;
    Next();
  }

  uint32_t Next() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = uint32_t(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
  }

  // Uniform integer in [lo, hiExclusive); lo when the range is empty.
  int Range(int lo, int hiExclusive) {
    if (hiExclusive <= lo) return lo;
    uint32_t span = uint32_t(hiExclusive - lo);
    // Lemire's nearly-divisionless method with rejection: unbiased.
    uint64_t m = uint64_t(Next()) * span;
    uint32_t low = uint32_t(m);
    if (low < span) {
      uint32_t threshold = (0u - span) % span;
      while (low < threshold) {
        m = uint64_t(Next()) * span;
        low = uint32_t(m);
      }
    }
    return lo + int(m >> 32);
  }

  // Uniform real in [lo, hi], both ends included.
  float RangeF(float lo, float hi) {
    float u = float(Next() >> 8) * (1.0f / float((1u << 24) - 1));  // [0, 1]
    return lo + (hi - lo) * u;
  }

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 1;
};

}  // namespace fs
