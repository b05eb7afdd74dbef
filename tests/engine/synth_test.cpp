// Synthesized sound effects: length, level, clean ends, determinism, invalid requests.
#include "engine/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace fs::eng {
namespace {

// Renders the effects in the table at two sample rates and two channel layouts, and checks the
// interleaved 16-bit samples for length, level and quiet ends. Each row gives the range of seconds
// its effect may last. Further tests require repeated requests to match sample for sample,
// channels beyond two to repeat the stereo pair, and invalid requests to give an empty vector.
struct EffectCase {
  Sfx sfx;
  const char* name;
  float minSeconds, maxSeconds;
};

const EffectCase kEffects[] = {
    {Sfx::Button, "button", 0.03f, 0.2f},   {Sfx::Paper, "paper", 0.08f, 0.4f},
    {Sfx::Paper1, "paper1", 0.3f, 1.2f},    {Sfx::Knock, "knock", 0.1f, 0.6f},
    {Sfx::Brush, "brush", 0.2f, 0.8f},      {Sfx::Applause, "applause", 2.0f, 5.0f},
    {Sfx::Confetti, "confetti", 0.5f, 2.0f},
};

// Gives the largest magnitude in [from, to), with `to` cut to the buffer's size and 0 for an empty
// range. Samples are widened to int first, so -32768 yields 32768 instead of overflowing 16 bits.
int PeakOf(const std::vector<int16_t>& pcm, size_t from, size_t to) {
  int peak = 0;
  for (size_t i = from; i < std::min(to, pcm.size()); ++i) peak = std::max(peak, std::abs(int(pcm[i])));
  return peak;
}

TEST(Synth, GivenEveryEffectRateAndLayout_ThenItIsAudibleShortBelowFullScaleAndFadesAtBothEnds) {
  for (const EffectCase& e : kEffects)
    for (int rate : {44100, 48000})
      for (int channels : {1, 2}) {
        SCOPED_TRACE(std::string(e.name) + " at " + std::to_string(rate) + " Hz, " + std::to_string(channels) + " ch");
        std::vector<int16_t> pcm = Synth_Make(e.sfx, rate, channels);
        ASSERT_FALSE(pcm.empty());
        ASSERT_EQ(pcm.size() % size_t(channels), 0u);
        // Samples are interleaved, so dividing by the channel count gives frames: 9600 stereo
        // samples at 48000 Hz are 4800 frames, or 0.1 s.
        float seconds = float(pcm.size() / size_t(channels)) / float(rate);
        EXPECT_GE(seconds, e.minSeconds);
        EXPECT_LE(seconds, e.maxSeconds);
        EXPECT_NEAR(seconds, Synth_Duration(e.sfx), 0.001f);
        int peak = PeakOf(pcm, 0, pcm.size());
        EXPECT_LT(peak, int(0.95f * 32767));
        EXPECT_GT(peak, int(0.2f * 32767));
        // No click: silent at the very ends, and well under the peak over the first and last ms.
        size_t ms = size_t(rate / 1000) * size_t(channels);
        EXPECT_LT(std::abs(int(pcm.front())), 100);
        EXPECT_LT(std::abs(int(pcm.back())), 100);
        // At 48000 Hz in stereo a millisecond is 96 samples, so this covers the first 24 while the
        // tail check below covers the last 96.
        EXPECT_LT(PeakOf(pcm, 0, ms / 4), peak / 5);
        EXPECT_LT(PeakOf(pcm, pcm.size() - ms, pcm.size()), peak / 5);
      }
}

TEST(Synth, GivenTheSameRequestTwice_ThenTheSamplesAreTheSame) {
  for (const EffectCase& e : kEffects) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(Synth_Make(e.sfx, 48000, 2), Synth_Make(e.sfx, 48000, 2));
  }
}

TEST(Synth, GivenMoreThanTwoChannels_ThenTheStereoPairRepeats) {
  std::vector<int16_t> stereo = Synth_Make(Sfx::Applause, 48000, 2);
  std::vector<int16_t> quad = Synth_Make(Sfx::Applause, 48000, 4);
  ASSERT_EQ(quad.size(), stereo.size() * 2);
  // The loop samples every 997th frame. Frame f starts at index f * 2 in stereo and f * 4 in quad,
  // so frame 997 compares 1994 with 3988.
  for (size_t f = 0; f < stereo.size() / 2; f += 997) {
    EXPECT_EQ(quad[f * 4], stereo[f * 2]);
    EXPECT_EQ(quad[f * 4 + 1], stereo[f * 2 + 1]);
    EXPECT_EQ(quad[f * 4 + 2], stereo[f * 2]);
  }
}

TEST(Synth, GivenInvalidRequests_ThenNothingIsMade) {
  EXPECT_TRUE(Synth_Make(Sfx::Button, 0, 2).empty());
  EXPECT_TRUE(Synth_Make(Sfx::Button, 48000, 0).empty());
  EXPECT_TRUE(Synth_Make(Sfx::Count, 48000, 2).empty());
  // A value below the enum's range has to be refused as well as Count, the one just past the
  // effects.
  EXPECT_TRUE(Synth_Make(Sfx(-1), 48000, 2).empty());
}

}  // namespace
}  // namespace fs::eng
