// Sound effects through SDL_mixer.
#include "engine/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <string>
#include <system_error>
#include <thread>

#include "common/log.h"
#include "platform/sound_library.h"

namespace fs::eng {
namespace {

constexpr int kWantedRate = 48000;
constexpr int kWantedChannels = 2;
constexpr int kChunkFrames = 1024;   // ~21 ms of latency at 48 kHz
constexpr int kMixChannels = 16;     // one-shots that can overlap
constexpr int kMaxMixChannels = 32;
constexpr int kStopFadeMs = 40;

}  // namespace

Audio::~Audio() { Shutdown(); }

bool Audio::Init(bool headless) {
  Shutdown();
  auto muted = [&](const std::string& why) {
    Log_Warning("AUDIO", why + "; sound is muted");
    Shutdown();
    return false;
  };
  if (headless) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  SoundLibrary_Quiet();  // the one line below says when sound is muted
  // Separate from video: a broken audio driver must not take the window down with it.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return muted(std::string("audio could not start: ") + SDL_GetError());
  subsystemStarted_ = true;
  // The rate may differ from what we ask (the effects are made at the rate opened); format and
  // channels may not, because the effects are handed to the mixer as they are. SDL converts
  // stereo to whatever speakers the device has.
  if (Mix_OpenAudioDevice(kWantedRate, AUDIO_S16SYS, kWantedChannels, kChunkFrames, nullptr,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0)
    return muted(std::string("device open failed: ") + Mix_GetError());
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS || rate <= 0 || channels <= 0) {
    Mix_CloseAudio();
    return muted("device opened in an unusable format");
  }
  channels_ = Mix_AllocateChannels(kMixChannels);
  // The effects are independent: synthesized side by side, the longest sets the time.
  std::vector<std::thread> workers;
  for (int i = 0; i < kEffects; ++i) {
    auto make = [this, i, rate, channels] { samples_[i] = Synth_Make(Sfx(i), rate, channels); };
    try {
      workers.emplace_back(make);
    } catch (const std::system_error&) {
      make();  // no thread to spare: here, then
    }
  }
  for (std::thread& w : workers) w.join();
  for (int i = 0; i < kEffects; ++i) {
    chunks_[i] = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(samples_[i].data()),
                                   Uint32(samples_[i].size() * sizeof(int16_t)));
    if (!chunks_[i]) {
      Mix_CloseAudio();
      return muted(std::string("effect could not be loaded: ") + Mix_GetError());
    }
  }
  available_ = true;
  Log_Info("AUDIO", "opened " + std::string(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?") + " at " +
                        std::to_string(rate) + " Hz, " + std::to_string(channels) + " channels");
  return true;
}

void Audio::Shutdown() {
  bool open = available_;
  available_ = false;
  if (open) Mix_HaltChannel(-1);
  for (Mix_Chunk*& c : chunks_) {
    if (c) Mix_FreeChunk(c);  // the samples are ours; the mixer frees only the chunk
    c = nullptr;
  }
  if (open) Mix_CloseAudio();
  for (auto& s : samples_) {
    s.clear();
    s.shrink_to_fit();
  }
  channels_ = 0;
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystemStarted_ = false;
}

void Audio::Play(Sfx sfx, float volume) {
  int i = int(sfx);
  if (!available_ || i < 0 || i >= kEffects || !chunks_[i]) return;
  int volume128 = std::clamp(int(volume * MIX_MAX_VOLUME + 0.5f), 0, MIX_MAX_VOLUME);
  if (volume128 == 0) return;
  // The volume is set on a free channel before it starts, so no sample plays at another level.
  int channel = -1;
  for (int c = 0; c < channels_ && channel < 0; ++c)
    if (!Mix_Playing(c)) channel = c;
  if (channel < 0 && channels_ < kMaxMixChannels) {
    channel = channels_;
    channels_ = Mix_AllocateChannels(std::min(channels_ + 8, kMaxMixChannels));
    if (channel >= channels_) channel = -1;
  }
  if (channel < 0) return;  // all channels busy: this one-shot is dropped
  Mix_Volume(channel, volume128);
  Mix_PlayChannel(channel, chunks_[i], 0);
}

void Audio::Stop(Sfx sfx) {
  int i = int(sfx);
  if (!available_ || i < 0 || i >= kEffects || !chunks_[i]) return;
  for (int c = 0; c < channels_; ++c)
    if (Mix_Playing(c) && Mix_GetChunk(c) == chunks_[i] && Mix_FadingChannel(c) != MIX_FADING_OUT)
      Mix_FadeOutChannel(c, kStopFadeMs);
}

int Audio::PlayingCount(Sfx sfx) const {
  int i = int(sfx);
  if (!available_ || i < 0 || i >= kEffects || !chunks_[i]) return 0;
  int n = 0;
  for (int c = 0; c < channels_; ++c)
    if (Mix_Playing(c) && Mix_GetChunk(c) == chunks_[i] && Mix_FadingChannel(c) != MIX_FADING_OUT) ++n;
  return n;
}

}  // namespace fs::eng
