// The game clock: one time scale and a fixed physics step.
//
// Each frame advances real time by the frame's duration; game time advances by that times the
// time scale. A time scale of 0 halts game time (waits, tweens, fixed steps, particles) while
// per-frame callbacks go on. The window uses the real clock; tests and tools step it by hand.
#pragma once

#include <cstdint>

namespace fs::eng {

struct Clock {
  float timeScale = 1.0f;         // = 1; 0 halts game time
  float fixedStep = 0.02f;        // = 0.02, seconds of game time per fixed step
  int maxFixedStepsPerFrame = 20; // = 20; a longer frame drops the rest of its fixed steps

  double time = 0;                // seconds of game time since the scene started
  double unscaledTime = 0;        // seconds of real time
  float deltaTime = 0;            // game time of the current frame
  float unscaledDeltaTime = 0;
  uint64_t frame = 0;             // frames since the program started
  double fixedAccumulator = 0;

  // Advances by one frame of `realSeconds`; returns how many fixed steps are due.
  int Advance(float realSeconds) {
    if (realSeconds < 0) realSeconds = 0;
    ++frame;
    unscaledDeltaTime = realSeconds;
    unscaledTime += realSeconds;
    deltaTime = realSeconds * timeScale;
    time += deltaTime;
    fixedAccumulator += deltaTime;
    int steps = 0;
    while (fixedAccumulator >= fixedStep - 1e-9 && steps < maxFixedStepsPerFrame) {
      fixedAccumulator -= fixedStep;
      ++steps;
    }
    if (steps == maxFixedStepsPerFrame && fixedAccumulator > fixedStep) fixedAccumulator = 0;
    return steps;
  }
};

}  // namespace fs::eng
