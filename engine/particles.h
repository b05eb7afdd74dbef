// Particle effects: dust and puffs on the table, fireworks and confetti over the panels.
//
// A `ParticleSystem` is an emitter and the particles it has let out. Play starts emission (a
// burst at once, then bursts or a steady rate while it runs), Stop ends emission while the live
// particles finish their lives, Clear removes them all. It is simulated in game time: the caller
// passes the step, so a time scale of 0 freezes it (Update(0) changes nothing). All randomness
// comes from the system's own seeded generator, so a seed and a sequence of steps replay exactly.
//
// Particles live in the world (world units, drawn through the camera, sizes shrinking with
// distance) or in the UI (reference pixels, y down, under the UI transform). Emission directions
// lie in the x-y plane: the table seen from the camera, or the screen.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "common/random.h"
#include "engine/math.h"
#include "engine/video.h"

namespace fs::eng {

enum class ParticleShape {
  Sprite,  // the texture passed to Draw (a soft dot)
  Paper,   // a solid rectangle that turns over as it falls (its width swings with the flutter)
};

struct ParticleDef {
  int maxParticles = 64;  // live particles at most; emission beyond is dropped

  // Emission. Units: world units when the system is in world space, else reference pixels.
  int burstCount = 0;             // = 0, particles let out at Play and at every further burst
  float burstIntervalMin = 0;     // = 0, seconds between bursts while playing; 0: Play's burst only
  float burstIntervalMax = 0;
  float rate = 0;                 // = 0, particles per second while playing
  float duration = 0.1f;          // = 0.1, seconds the emitter runs after Play; < 0: until Stop
  Vec3 burstBox;                  // half extents: each burst is centred at a random point of this box
  Vec3 spawnBox;                  // half extents: each particle starts at a random point of this box
  float spawnRing = 0;            // = 0, particles start this far out along their direction
  bool burstSharesColour = false; // one palette colour for a whole burst (a firework)

  // Motion.
  Vec2 direction{0, 1};           // in the x-y plane; (0, 1) is up in the world, down on the screen
  float spreadDegrees = 180;      // = 180, either side of `direction`; 180: all round
  float speedMin = 1, speedMax = 1;
  float depthSpeed = 0;           // = 0, random speed along z, either way (world space)
  Vec3 gravity;                   // acceleration
  float drag = 0;                 // = 0, per second: the velocity falls by e^(-drag t)
  float swaySpeed = 0;            // = 0, sideways speed swinging with the flutter (paper)

  // Life and look.
  float lifeMin = 1, lifeMax = 1;  // seconds
  float sizeMin = 1, sizeMax = 1;  // full width at birth
  float sizeEndScale = 1;          // = 1, size at the end of life as a multiple of the size at birth
  Vec2 aspect{1, 1};               // width and height multipliers of the drawn quad
  float fadeIn = 0.1f;             // = 0.1, fraction of life to reach full alpha
  float fadeOut = 0.4f;            // = 0.4, fraction of life at the end to fade out
  float spinMin = 0, spinMax = 0;  // degrees per second, either way at random
  float flutterMin = 0, flutterMax = 0;  // turns per second of the flutter
  std::vector<Color> palette{Color{}};   // each particle (or burst) takes one at random
  ParticleShape shape = ParticleShape::Sprite;
  bool additive = false;           // colours add up (bright sparks)
};

struct Particle {
  Vec3 pos, vel;
  float age = 0, life = 1;
  float size = 1;
  float rotation = 0, spin = 0;  // degrees, degrees per second
  float phase = 0, phaseRate = 0;  // radians, radians per second (flutter)
  Color color;
};

class ParticleSystem {
 public:
  explicit ParticleSystem(ParticleDef def, uint64_t seed = 1);

  // Starts (or restarts) emission at the current position; live particles stay.
  void Play();
  // Emission stops; live particles finish.
  void Stop();
  // Emission stops and every particle is gone.
  void Clear();
  // Advances by `dt` seconds of game time; dt <= 0 changes nothing.
  void Update(float dt);
  bool IsPlaying() const { return playing_; }
  bool HasLiveParticles() const { return !particles_.empty(); }
  std::span<const Particle> Particles() const { return particles_; }
  const ParticleDef& Def() const { return def_; }

  Vec3 position;            // world units when worldSpace, else reference pixels (z ignored)
  bool worldSpace = true;

  // `sprite` is used by sprite-shaped particles; paper is drawn solid.
  void Draw(Video& video, const Camera& camera, TextureId sprite) const;

 private:
  void Burst();
  void Emit(Vec3 centre, const Color* colour);

  ParticleDef def_;
  Rng rng_;
  std::vector<Particle> particles_;
  bool playing_ = false;
  float emitTime_ = 0;
  float rateCarry_ = 0;
  float nextBurst_ = 0;
  mutable std::vector<Sprite> sprites_;  // scratch of Draw
};

// A puff of grey-brown dust around a card slammed on the table (world; place it at the card).
ParticleDef Particles_Dust();
// A small pale puff at a seat that passes in the auction (world; place it at the seat).
ParticleDef Particles_PassPuff();
// Bursts of coloured sparks around the position, until stopped (UI; place it at the panel's centre).
ParticleDef Particles_Fireworks();
// Paper confetti falling from a line 1280 px wide centred on the position, until stopped (UI;
// place it just above the top edge, e.g. (640, -20)).
ParticleDef Particles_Confetti();

}  // namespace fs::eng
