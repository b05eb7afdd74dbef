// The game's sound effects, synthesized at start-up: no sound files.
//
// Each effect is built from filtered noise and decaying sine partials, seeded, so the same call
// always returns the same samples. Every effect is normalised to a peak well below full scale
// (two or three of them can overlap without clipping) and starts and ends with a short fade, so
// it never clicks. Pure code: no SDL; `Audio` turns the buffers into mixer chunks.
#pragma once

#include <cstdint>
#include <vector>

namespace fs::eng {

enum class Sfx {
  Button,    // a soft click
  Paper,     // a card picked up: a short papery flick
  Paper1,    // cards gathered: a longer shuffle swish
  Knock,     // a wooden knock on the table
  Brush,     // a soft brush, the pass sound
  Applause,  // a few seconds of a small crowd clapping
  Confetti,  // a bright pop and a sparkle
  Count
};

// Interleaved signed 16-bit samples of one effect at `sampleRate` Hz for `channels` channels
// (1: mono; 2: stereo with the effect's own panning; more: the stereo pair repeated). Empty when
// the rate or the channel count is not positive or `sfx` is not an effect.
std::vector<int16_t> Synth_Make(Sfx sfx, int sampleRate, int channels);

// The effect's length in seconds (the same at every rate).
float Synth_Duration(Sfx sfx);

}  // namespace fs::eng
