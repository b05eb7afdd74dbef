// Sound effect synthesis.
//
// [SECTION] Building blocks: stereo buffer, noise, filters, envelopes
// [SECTION] The effects
// [SECTION] Output: normalise, fade, convert
#include "engine/synth.h"

#include <algorithm>
#include <cmath>

#include "common/random.h"
#include "engine/math.h"

namespace fs::eng {
namespace {

// ---------------------------------------------------------------------------------------------
// [SECTION] Building blocks: stereo buffer, noise, filters, envelopes
// ---------------------------------------------------------------------------------------------

constexpr float kTwoPi = 6.28318530717958647692f;

// Equal-power gains for a place between -1 (left) and +1 (right); 1 and 1 in the middle.
struct Pan {
  float l = 1, r = 1;
  explicit Pan(float pan = 0) {
    float a = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * 3.14159265f;
    l = std::cos(a) * 1.41421356f;
    r = std::sin(a) * 1.41421356f;
  }
};

struct Stereo {
  std::vector<float> l, r;
  float rate = 48000;
  explicit Stereo(float seconds, float sampleRate)
      : l(size_t(std::max(1.0f, seconds * sampleRate))), r(l.size()), rate(sampleRate) {}
  size_t Size() const { return l.size(); }
  void Add(size_t i, float v, Pan p) {
    if (i >= l.size()) return;
    l[i] += v * p.l;
    r[i] += v * p.r;
  }
  void Add(size_t i, float v) {
    if (i >= l.size()) return;
    l[i] += v;
    r[i] += v;
  }
};

// Topology-preserving state-variable filter: stable at any centre frequency, cheap to retune.
struct Svf {
  float ic1 = 0, ic2 = 0, a1 = 0, a2 = 0, a3 = 0, k = 1;
  void Tune(float hz, float q, float rate) {
    hz = std::clamp(hz, 20.0f, rate * 0.45f);
    float g = std::tan(3.14159265f * hz / rate);
    k = 1.0f / std::max(q, 0.05f);
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  }
  // Returns the band-pass output; `low` receives the low-pass one.
  float Step(float x, float* low = nullptr) {
    float v3 = x - ic2;
    float v1 = a1 * ic1 + a2 * v3;
    float v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0f * v1 - ic1;
    ic2 = 2.0f * v2 - ic2;
    if (low) *low = v2;
    return v1;
  }
};

struct OnePole {
  float z = 0, a = 0;
  void Tune(float hz, float rate) { a = std::exp(-kTwoPi * hz / rate); }
  float Low(float x) { return z = x + (z - x) * a; }
};

float Noise(Rng& rng) { return rng.RangeF(-1.0f, 1.0f); }

// White noise read from a table at a random start: grains need a lot of noise, and the table
// is much cheaper than drawing every sample.
class NoiseTable {
 public:
  explicit NoiseTable(Rng& rng) : table_(kSize) {
    for (float& v : table_) v = Noise(rng);
  }
  // A reader starting somewhere at random.
  struct Reader {
    const float* table;
    uint32_t at;
    float Next() { return table[(at++) & (kSize - 1)]; }
  };
  Reader From(Rng& rng) const { return {table_.data(), uint32_t(rng.Range(0, int(kSize)))}; }

 private:
  static constexpr uint32_t kSize = 1u << 15;
  std::vector<float> table_;
};

// 0 at t <= 0, 1 at t >= 1, smooth (raised cosine) between.
float Rise(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return 0.5f - 0.5f * std::cos(t * 3.14159265f);
}

// Attack-decay envelope stepped per sample: a raised-cosine rise over `attack` seconds, an
// exponential fall with time constant `decay`, and a 10 ms fade before `length` ends.
struct Envelope {
  float value, fall, t = 0, dt, attack, length;
  Envelope(float rate, float attackS, float decayS, float lengthS)
      : value(1), fall(std::exp(-1.0f / (decayS * rate))), dt(1.0f / rate), attack(attackS), length(lengthS) {}
  float Next() {
    float v = value;
    if (t < attack) v *= Rise(t / attack);
    if (t > length - 0.01f) v *= std::max(0.0f, (length - t) / 0.01f);
    value *= fall;
    t += dt;
    return v;
  }
};

// A short noise burst through a band-pass: the grain of claps and ticks.
void AddNoiseGrain(Stereo& out, const NoiseTable& noise, Rng& rng, float start, float attack, float decay, float length,
                   float hz, float q, float gain, float pan) {
  Svf f;
  f.Tune(hz, q, out.rate);
  Pan p(pan);
  Envelope env(out.rate, attack, decay, length);
  NoiseTable::Reader src = noise.From(rng);
  size_t i0 = size_t(std::max(0.0f, start) * out.rate);
  size_t n = std::min(size_t(length * out.rate), out.Size() - std::min(out.Size(), i0));
  for (size_t i = 0; i < n; ++i) out.Add(i0 + i, f.Step(src.Next()) * env.Next() * gain, p);
}

// A decaying sine partial (a rotating phasor, renormalised now and then).
void AddPing(Stereo& out, float start, float hz, float decay, float gain, float pan, float attack = 0.001f) {
  size_t i0 = size_t(std::max(0.0f, start) * out.rate);
  float length = std::min(decay * 5.0f, 2.0f);  // e^-5: below hearing under the rest
  size_t n = size_t(length * out.rate);
  Pan p(pan);
  Envelope env(out.rate, attack, decay, length);
  float w = kTwoPi * hz / out.rate, c = std::cos(w), s = std::sin(w);
  float x = 1, y = 0;
  for (size_t i = 0; i < n; ++i) {
    out.Add(i0 + i, y * env.Next() * gain, p);
    float nx = x * c - y * s, ny = x * s + y * c;
    x = nx;
    y = ny;
    if ((i & 1023) == 1023) {
      float len = std::sqrt(x * x + y * y);
      x /= len;
      y /= len;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] The effects
// ---------------------------------------------------------------------------------------------

struct Recipe {
  float seconds;
  float peak;  // of full scale, after normalising
};

Recipe RecipeOf(Sfx sfx) {
  switch (sfx) {
    case Sfx::Button: return {0.09f, 0.35f};
    case Sfx::Paper: return {0.20f, 0.40f};
    case Sfx::Paper1: return {0.75f, 0.42f};
    case Sfx::Knock: return {0.32f, 0.55f};
    case Sfx::Brush: return {0.50f, 0.40f};
    case Sfx::Applause: return {3.6f, 0.50f};
    case Sfx::Confetti: return {1.3f, 0.50f};
    case Sfx::Count: break;
  }
  return {0, 0};
}

// A rounded "tock": two short partials over a tiny noise tick.
void MakeButton(Stereo& out, Rng& rng) {
  NoiseTable noise(rng);
  AddPing(out, 0.0f, 1250.0f, 0.012f, 0.8f, 0.0f, 0.0015f);
  AddPing(out, 0.0f, 2600.0f, 0.006f, 0.35f, 0.0f, 0.0015f);
  AddPing(out, 0.0f, 520.0f, 0.018f, 0.35f, 0.0f, 0.002f);
  AddNoiseGrain(out, noise, rng, 0.0f, 0.0008f, 0.0025f, 0.02f, 4000.0f, 0.8f, 0.5f, 0.0f);
}

// One flick of a card: band-passed noise whose centre rises, quick attack, fast fall.
void AddFlick(Stereo& out, Rng& rng, float start, float length, float fromHz, float toHz, float gain, float pan) {
  Svf band;
  OnePole body;
  body.Tune(900.0f, out.rate);
  size_t i0 = size_t(start * out.rate);
  size_t n = size_t(length * out.rate);
  Pan p(pan);
  Envelope env(out.rate, 0.004f, length * 0.28f, length);
  for (size_t i = 0; i < n; ++i) {
    float x = float(i) / float(n);
    if ((i & 15) == 0) band.Tune(fromHz + (toHz - fromHz) * x, 0.9f, out.rate);
    float nz = Noise(rng);
    float v = band.Step(nz) * 0.9f + (nz - body.Low(nz)) * 0.15f;
    out.Add(i0 + i, v * env.Next() * (1.0f - Rise((x - 0.85f) / 0.15f)) * gain, p);
  }
}

void MakePaper(Stereo& out, Rng& rng) {
  AddFlick(out, rng, 0.0f, 0.16f, 1800.0f, 5200.0f, 1.0f, 0.0f);
  AddFlick(out, rng, 0.035f, 0.10f, 3000.0f, 6500.0f, 0.35f, 0.15f);
}

// Cards slid together: a soft swish under a run of small flicks.
void MakePaper1(Stereo& out, Rng& rng) {
  Svf band;
  float len = 0.7f;
  Pan from(-0.3f), to(0.3f);
  for (size_t i = 0; i < out.Size(); ++i) {
    float t = float(i) / out.rate, x = t / len;
    if (x >= 1.0f) break;
    if ((i & 15) == 0) band.Tune(1800.0f + 1600.0f * std::sin(x * 3.14159265f), 0.7f, out.rate);
    float env = std::pow(std::sin(std::min(x, 1.0f) * 3.14159265f), 1.5f);
    float v = band.Step(Noise(rng)) * env * 0.45f;
    // Drifts from a little left to a little right.
    out.l[i] += v * Lerp(from.l, to.l, x);
    out.r[i] += v * Lerp(from.r, to.r, x);
  }
  float t = 0.03f;
  for (int k = 0; k < 9 && t < 0.58f; ++k) {
    float gain = 0.55f + rng.RangeF(0.0f, 0.35f);
    AddFlick(out, rng, t, rng.RangeF(0.05f, 0.09f), rng.RangeF(1500.0f, 2500.0f), rng.RangeF(4000.0f, 6500.0f), gain,
             rng.RangeF(-0.5f, 0.5f));
    t += rng.RangeF(0.045f, 0.075f);
  }
}

// A wooden knock: a few resonant modes struck by a short, dull click.
void MakeKnock(Stereo& out, Rng& rng) {
  const float modes[][3] = {{170.0f, 0.070f, 1.0f}, {395.0f, 0.035f, 0.65f}, {760.0f, 0.020f, 0.35f},
                            {1320.0f, 0.010f, 0.18f}};
  for (const auto& m : modes) AddPing(out, 0.0f, m[0], m[1], m[2], 0.0f, 0.0012f);
  OnePole lp;
  lp.Tune(1800.0f, out.rate);
  for (size_t i = 0; i < size_t(0.02f * out.rate); ++i) {
    float t = float(i) / out.rate;
    out.Add(i, lp.Low(Noise(rng)) * Rise(t / 0.0006f) * std::exp(-t / 0.003f) * 1.2f);
  }
}

// A soft brush across cloth: noise through a band-pass that opens and closes.
void MakeBrush(Stereo& out, Rng& rng) {
  Svf band, band2;
  float len = 0.46f;
  for (size_t i = 0; i < out.Size(); ++i) {
    float t = float(i) / out.rate, x = t / len;
    if (x >= 1.0f) break;
    float open = std::sin(x * 3.14159265f);
    if ((i & 15) == 0) {
      band.Tune(600.0f + 2200.0f * open, 0.6f, out.rate);
      band2.Tune(3500.0f + 2500.0f * open, 1.2f, out.rate);
    }
    // Faster rise than fall.
    float env = x < 0.3f ? Rise(x / 0.3f) : std::pow(1.0f - (x - 0.3f) / 0.7f, 1.6f);
    float nz = Noise(rng);
    out.Add(i, (band.Step(nz) + band2.Step(nz) * 0.35f) * env);
  }
}

// A small crowd: each clapper claps at their own pace, timbre and place; they start together
// and fall silent one after another.
void MakeApplause(Stereo& out, Rng& rng) {
  NoiseTable noise(rng);
  float total = float(out.Size()) / out.rate;
  const int clappers = 26;
  for (int c = 0; c < clappers; ++c) {
    float period = rng.RangeF(0.12f, 0.22f);
    float hz = rng.RangeF(900.0f, 2600.0f);
    float q = rng.RangeF(0.9f, 1.8f);
    float pan = rng.RangeF(-0.85f, 0.85f);
    float loud = rng.RangeF(0.5f, 1.0f);
    float stop = total - rng.RangeF(0.1f, 1.1f);
    for (float t = rng.RangeF(0.0f, 0.12f); t < stop; t += period * rng.RangeF(0.85f, 1.15f)) {
      float swell = Rise(t / 0.15f) * (1.0f - 0.5f * Rise((t - (stop - 0.8f)) / 0.8f));
      AddNoiseGrain(out, noise, rng, t, 0.0007f, rng.RangeF(0.003f, 0.006f), 0.02f, hz * rng.RangeF(0.9f, 1.1f), q,
                    loud * swell * rng.RangeF(0.7f, 1.0f), pan);
    }
  }
  // The room: a quiet wash under the claps.
  Svf wash, wash2;
  wash.Tune(1400.0f, 0.5f, out.rate);
  wash2.Tune(1400.0f, 0.5f, out.rate);
  // Fresh noise here: a table would repeat audibly over seconds.
  float env = 0;
  for (size_t i = 0; i < out.Size(); ++i) {
    if ((i & 63) == 0) {
      float t = float(i) / out.rate;
      env = Rise(t / 0.2f) * (1.0f - Rise((t - (total - 1.2f)) / 1.2f));
    }
    // Two decorrelated channels give the room its width.
    out.l[i] += wash.Step(Noise(rng)) * env * 0.12f;
    out.r[i] += wash2.Step(Noise(rng)) * env * 0.12f;
  }
}

// A party popper: a dull pop with a falling pitch, then a scatter of bright pings.
void MakeConfetti(Stereo& out, Rng& rng) {
  OnePole lp;
  lp.Tune(1400.0f, out.rate);
  float phase = 0;
  for (size_t i = 0; i < size_t(0.08f * out.rate); ++i) {
    float t = float(i) / out.rate;
    float hz = 110.0f + 700.0f * std::exp(-t / 0.012f);
    phase += kTwoPi * hz / out.rate;
    float env = Rise(t / 0.0015f) * std::exp(-t / 0.018f);
    out.Add(i, (std::sin(phase) * 0.8f + lp.Low(Noise(rng)) * 1.4f) * env);
  }
  for (int k = 0; k < 26; ++k) {
    float t = 0.04f + 0.95f * std::pow(rng.RangeF(0.0f, 1.0f), 1.6f);
    float hz = rng.RangeF(2300.0f, 6200.0f);
    float gain = 0.32f * (1.0f - 0.6f * t) * rng.RangeF(0.5f, 1.0f);
    float pan = rng.RangeF(-0.8f, 0.8f);
    float decay = rng.RangeF(0.035f, 0.08f);
    AddPing(out, t, hz, decay, gain, pan, 0.002f);
    AddPing(out, t, hz * 2.02f, decay * 0.6f, gain * 0.3f, pan, 0.002f);
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Output: normalise, fade, convert
// ---------------------------------------------------------------------------------------------

int16_t ToS16(float v) {
  float x = std::clamp(v, -1.0f, 1.0f) * 32767.0f;
  return int16_t(x + (x >= 0 ? 0.5f : -0.5f));
}

}  // namespace

float Synth_Duration(Sfx sfx) { return RecipeOf(sfx).seconds; }

std::vector<int16_t> Synth_Make(Sfx sfx, int sampleRate, int channels) {
  Recipe recipe = RecipeOf(sfx);
  if (sampleRate <= 0 || channels <= 0 || recipe.seconds <= 0) return {};
  Stereo out(recipe.seconds, float(sampleRate));
  Rng rng(0x5eed0000u + uint64_t(sfx));
  switch (sfx) {
    case Sfx::Button: MakeButton(out, rng); break;
    case Sfx::Paper: MakePaper(out, rng); break;
    case Sfx::Paper1: MakePaper1(out, rng); break;
    case Sfx::Knock: MakeKnock(out, rng); break;
    case Sfx::Brush: MakeBrush(out, rng); break;
    case Sfx::Applause: MakeApplause(out, rng); break;
    case Sfx::Confetti: MakeConfetti(out, rng); break;
    case Sfx::Count: return {};
  }
  // Short fades at both ends: the first and the last sample are silent whatever was built.
  size_t n = out.Size();
  size_t fadeIn = std::min(n / 4, size_t(0.002f * out.rate) + 1);
  size_t fadeOut = std::min(n / 4, size_t(0.015f * out.rate) + 1);
  for (size_t i = 0; i < fadeIn; ++i) {
    float g = Rise(float(i) / float(fadeIn));
    out.l[i] *= g;
    out.r[i] *= g;
  }
  for (size_t i = 0; i < fadeOut; ++i) {
    float g = Rise(float(i) / float(fadeOut));
    out.l[n - 1 - i] *= g;
    out.r[n - 1 - i] *= g;
  }
  float peak = 0;
  for (size_t i = 0; i < n; ++i) {
    float v = channels == 1 ? std::fabs(out.l[i] + out.r[i]) * 0.5f : std::max(std::fabs(out.l[i]), std::fabs(out.r[i]));
    peak = std::max(peak, v);
  }
  float gain = peak > 1e-9f ? recipe.peak / peak : 0.0f;
  std::vector<int16_t> pcm(n * size_t(channels));
  for (size_t i = 0; i < n; ++i) {
    float l = out.l[i] * gain, r = out.r[i] * gain;
    int16_t* frame = &pcm[i * size_t(channels)];
    if (channels == 1) {
      frame[0] = ToS16((l + r) * 0.5f);
      continue;
    }
    for (int c = 0; c < channels; ++c) frame[c] = ToS16(c % 2 == 0 ? l : r);
  }
  return pcm;
}

}  // namespace fs::eng
