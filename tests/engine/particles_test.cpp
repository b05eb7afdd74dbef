// Particle systems: seeded replay, emission stopping and clearing, frozen time.
#include "engine/particles.h"

#include <gtest/gtest.h>

#include <string>

namespace fs::eng {
namespace {

// One effect under test. The name labels failures through SCOPED_TRACE, and worldSpace also picks
// the start position in Started: (1, 2, 0) when true, (640, 300, 0) when false.
struct DefCase {
  const char* name;
  ParticleDef def;
  bool worldSpace;
};

std::vector<DefCase> AllEffects() {
  return {{"dust", Particles_Dust(), true},
          {"pass puff", Particles_PassPuff(), true},
          {"fireworks", Particles_Fireworks(), false},
          {"confetti", Particles_Confetti(), false}};
}

// Returns a system that is already playing. Position and space are set before Play because Play
// can emit a burst at once, before the first Update.
ParticleSystem Started(const DefCase& c, uint64_t seed) {
  ParticleSystem ps(c.def, seed);
  ps.worldSpace = c.worldSpace;
  ps.position = c.worldSpace ? Vec3{1, 2, 0} : Vec3{640, 300, 0};
  ps.Play();
  return ps;
}

// Steps until the summed time reaches seconds, so the last step may overshoot by up to one step,
// and zero seconds makes no update. The step must be positive: with 0 the sum never grows and the
// loop never ends.
void Advance(ParticleSystem& ps, float seconds, float step = 1.0f / 60.0f) {
  for (float t = 0; t < seconds; t += step) ps.Update(step);
}

// Compares floats exactly, with no tolerance, since a replay must match to the value. A field
// added to Particle goes unchecked until it is added here.
bool Same(const Particle& a, const Particle& b) {
  return a.pos == b.pos && a.vel == b.vel && a.age == b.age && a.life == b.life && a.size == b.size &&
         a.rotation == b.rotation && a.phase == b.phase && a.color == b.color;
}

// Compares what can be seen from outside, not the random generator. The size check comes first so
// that the loop can index b safely.
bool SameState(const ParticleSystem& a, const ParticleSystem& b) {
  if (a.Particles().size() != b.Particles().size() || a.IsPlaying() != b.IsPlaying()) return false;
  for (size_t i = 0; i < a.Particles().size(); ++i)
    if (!Same(a.Particles()[i], b.Particles()[i])) return false;
  return true;
}

TEST(Particles, GivenTheSameSeed_ThenEveryEffectReplaysExactlyAndAnotherSeedDiffers) {
  for (const DefCase& c : AllEffects()) {
    SCOPED_TRACE(c.name);
    ParticleSystem a = Started(c, 7), b = Started(c, 7), other = Started(c, 8);
    Advance(a, 0.5f);
    Advance(b, 0.5f);
    Advance(other, 0.5f);
    // Two empty systems would compare equal, so the checks below need live particles to mean
    // anything.
    ASSERT_TRUE(a.HasLiveParticles());
    EXPECT_TRUE(SameState(a, b));
    EXPECT_FALSE(SameState(a, other));
  }
}

TEST(Particles, GivenAZeroOrNegativeStep_ThenNothingChanges) {
  for (const DefCase& c : AllEffects()) {
    SCOPED_TRACE(c.name);
    ParticleSystem ps = Started(c, 3);
    Advance(ps, 0.3f);
    // The copy must carry the generator's state too, or the 0.1 s step at the end would part the
    // two.
    ParticleSystem before = ps;
    for (int i = 0; i < 100; ++i) ps.Update(0);
    ps.Update(-0.5f);
    EXPECT_TRUE(SameState(ps, before));
    // And the generator did not move either: the next real step matches.
    ps.Update(0.1f);
    before.Update(0.1f);
    EXPECT_TRUE(SameState(ps, before));
  }
}

TEST(Particles, GivenABurstEffect_ThenPlayEmitsAtOnceAndTheEmitterEnds) {
  for (const DefCase& c : AllEffects()) {
    if (c.def.rate > 0 || c.def.duration < 0) continue;  // one-shot puffs only
    SCOPED_TRACE(c.name);
    ParticleSystem ps(c.def, 1);
    ps.Play();
    EXPECT_EQ(int(ps.Particles().size()), c.def.burstCount);
    // The extra 0.05 s is about three steps, which carries the clock past the duration despite
    // float rounding.
    Advance(ps, c.def.duration + 0.05f);
    EXPECT_FALSE(ps.IsPlaying());
    Advance(ps, c.def.lifeMax);
    EXPECT_FALSE(ps.HasLiveParticles());
  }
}

TEST(Particles, GivenStop_ThenNoNewParticlesAndTheLiveOnesFinish) {
  for (const DefCase& c : AllEffects()) {
    SCOPED_TRACE(c.name);
    ParticleSystem ps = Started(c, 5);
    Advance(ps, 1.0f);
    ps.Stop();
    EXPECT_FALSE(ps.IsPlaying());
    size_t live = ps.Particles().size();
    for (int i = 0; i < 30; ++i) {
      ps.Update(1.0f / 60.0f);
      // The limit is the previous frame's count, so a rise is caught even after the count has
      // dropped below its starting value.
      EXPECT_LE(ps.Particles().size(), live);
      live = ps.Particles().size();
    }
    Advance(ps, c.def.lifeMax + 0.1f);
    EXPECT_FALSE(ps.HasLiveParticles());
  }
}

TEST(Particles, GivenClear_ThenEverythingIsGoneAndStaysGone) {
  for (const DefCase& c : AllEffects()) {
    SCOPED_TRACE(c.name);
    ParticleSystem ps = Started(c, 9);
    Advance(ps, 0.4f);
    ASSERT_TRUE(ps.HasLiveParticles());
    ps.Clear();
    EXPECT_FALSE(ps.HasLiveParticles());
    EXPECT_FALSE(ps.IsPlaying());
    Advance(ps, 1.0f);
    EXPECT_FALSE(ps.HasLiveParticles());
  }
}

TEST(Particles, GivenEndlessEffects_ThenTheyKeepEmittingWithinTheirCap) {
  for (const DefCase& c : AllEffects()) {
    // A negative duration marks an endless effect.
    if (c.def.duration >= 0) continue;
    SCOPED_TRACE(c.name);
    ParticleSystem ps = Started(c, 11);
    Advance(ps, 10.0f);
    EXPECT_TRUE(ps.IsPlaying());
    EXPECT_TRUE(ps.HasLiveParticles());
    EXPECT_LE(int(ps.Particles().size()), c.def.maxParticles);
  }
  ParticleSystem fireworks(Particles_Fireworks(), 2);
  fireworks.Play();
  Advance(fireworks, 1.0f);
  EXPECT_GT(int(fireworks.Particles().size()), Particles_Fireworks().burstCount);  // a second burst came
}

TEST(Particles, GivenPlayWhileParticlesLive_ThenTheyStayAndNewOnesJoin) {
  ParticleSystem ps(Particles_PassPuff(), 4);
  ps.position = {2.7f, 4.25f, 0};
  ps.Play();
  Advance(ps, 0.2f);
  size_t first = ps.Particles().size();
  ps.position = {-2.7f, 4.25f, 0};
  ps.Play();
  EXPECT_EQ(ps.Particles().size(), first + size_t(Particles_PassPuff().burstCount));
  // Relies on new particles being appended, so front is from the first puff and back from the
  // second. With the puffs let out at x = 2.7 and -2.7, the limits of 1 and -1 leave 1.7 units for
  // spread and drift.
  EXPECT_GT(ps.Particles().front().pos.x, 1.0f);  // the first puff stays where it was let out
  EXPECT_LT(ps.Particles().back().pos.x, -1.0f);
}

}  // namespace
}  // namespace fs::eng
