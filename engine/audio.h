// Sound effects through SDL_mixer.
//
// Every effect is synthesized once at Init in the format the device opened with and kept for
// the program's life (the mixer plays straight from these buffers). Audio is optional: when no
// device can be opened the game runs muted; every call is then a no-op. Init logs one line
// tagged "AUDIO" either way.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/synth.h"

struct Mix_Chunk;

namespace fs::eng {

class Audio {
 public:
  Audio() = default;
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // `headless`: the dummy driver (silent, but plays in real time). False when muted.
  bool Init(bool headless);
  void Shutdown();
  // One-shot over whatever already plays; `volume` 0..1 of the effect's own level.
  void Play(Sfx sfx, float volume);
  // Fades out (a few ms, no click) every channel playing that effect.
  void Stop(Sfx sfx);
  bool IsAvailable() const { return available_; }
  // Channels playing `sfx` now (tests).
  int PlayingCount(Sfx sfx) const;

 private:
  static constexpr int kEffects = int(Sfx::Count);
  bool available_ = false;
  bool subsystemStarted_ = false;
  int channels_ = 0;  // mixing channels allocated
  std::array<std::vector<int16_t>, kEffects> samples_;
  std::array<Mix_Chunk*, kEffects> chunks_{};
};

}  // namespace fs::eng
