// Particle effects: simulation, drawing and the game's four effects.
#include "engine/particles.h"

#include <algorithm>
#include <cmath>

namespace fs::eng {

// Simulates short-lived particles and turns them into sprites, and builds the parameter sets of
// the four effects. Play starts emission, Update first moves and retires the live particles and
// then adds new ones through Burst and Emit, and Draw reads the result without changing the
// simulation. Particle variation comes from one seeded generator, so adding or reordering a draw
// changes what follows for a given seed. Emission and life are separate: ending the first leaves
// live particles to finish.
ParticleSystem::ParticleSystem(ParticleDef def, uint64_t seed) : def_(std::move(def)), rng_(seed) {
  // Emit and Burst index the palette without checking, so it must hold an entry. A negative cap
  // would turn into a huge size in the reserve below.
  if (def_.palette.empty()) def_.palette.push_back(Color{});
  def_.maxParticles = std::max(def_.maxParticles, 0);
  particles_.reserve(size_t(def_.maxParticles));
}

// Restarts the emission clock but keeps live particles, so a replay overlaps the earlier one and
// shares its cap. The -1 marks no repeating bursts, which Update's loop tests for.
void ParticleSystem::Play() {
  playing_ = true;
  emitTime_ = 0;
  rateCarry_ = 0;
  Burst();
  nextBurst_ = def_.burstIntervalMax > 0 ? rng_.RangeF(def_.burstIntervalMin, def_.burstIntervalMax) : -1.0f;
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() {
  playing_ = false;
  particles_.clear();
}

void ParticleSystem::Burst() {
  if (def_.burstCount <= 0) return;
  Vec3 centre = position + Vec3{rng_.RangeF(-def_.burstBox.x, def_.burstBox.x),
                                rng_.RangeF(-def_.burstBox.y, def_.burstBox.y),
                                rng_.RangeF(-def_.burstBox.z, def_.burstBox.z)};
  // Drawn even when the burst does not share a colour, so the flag does not shift the centre or
  // this draw.
  Color shared = def_.palette[size_t(rng_.Range(0, int(def_.palette.size())))];
  for (int i = 0; i < def_.burstCount; ++i) Emit(centre, def_.burstSharesColour ? &shared : nullptr);
}

void ParticleSystem::Emit(Vec3 centre, const Color* colour) {
  // At the cap the new particle is dropped; live ones are not replaced.
  if (int(particles_.size()) >= def_.maxParticles) return;
  Particle p;
  float base = std::atan2(def_.direction.y, def_.direction.x);
  float angle = base + rng_.RangeF(-def_.spreadDegrees, def_.spreadDegrees) * kDegToRad;
  Vec3 dir{std::cos(angle), std::sin(angle), 0};
  float speed = rng_.RangeF(def_.speedMin, def_.speedMax);
  p.vel = dir * speed;
  p.vel.z = rng_.RangeF(-def_.depthSpeed, def_.depthSpeed);
  // The ring offset follows the flight direction, so particles start on a circle and move outward.
  p.pos = centre + dir * def_.spawnRing +
          Vec3{rng_.RangeF(-def_.spawnBox.x, def_.spawnBox.x), rng_.RangeF(-def_.spawnBox.y, def_.spawnBox.y),
               rng_.RangeF(-def_.spawnBox.z, def_.spawnBox.z)};
  if (!worldSpace) p.pos.z = 0;
  // The floor keeps Draw's age / life from dividing by zero.
  p.life = std::max(rng_.RangeF(def_.lifeMin, def_.lifeMax), 1e-3f);
  p.size = rng_.RangeF(def_.sizeMin, def_.sizeMax);
  p.rotation = rng_.RangeF(0.0f, 360.0f);
  p.spin = rng_.RangeF(def_.spinMin, def_.spinMax) * (rng_.Range(0, 2) == 0 ? 1.0f : -1.0f);
  p.phase = rng_.RangeF(0.0f, 2.0f * kPi);
  // Flutter is given in turns per second and the phase runs in radians.
  p.phaseRate = rng_.RangeF(def_.flutterMin, def_.flutterMax) * 2.0f * kPi;
  p.color = colour ? *colour : def_.palette[size_t(rng_.Range(0, int(def_.palette.size())))];
  particles_.push_back(p);
}

void ParticleSystem::Update(float dt) {
  // Written this way round so that a NaN step is rejected along with zero and negative ones.
  if (!(dt > 0)) return;
  // Age and move the live particles; the dead leave in order, so drawing order stays stable.
  float keep = std::exp(-def_.drag * dt);
  for (Particle& p : particles_) {
    p.age += dt;
    p.vel = p.vel + def_.gravity * dt;
    p.vel = p.vel * keep;
    p.pos = p.pos + p.vel * dt;
    // Sway shifts the position directly, so drag does not damp it.
    p.pos.x += std::sin(p.phase) * def_.swaySpeed * dt;
    p.rotation += p.spin * dt;
    p.phase += p.phaseRate * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.life; }),
                   particles_.end());
  // Tested only after the ageing above, so a stopped system still plays out its particles.
  if (!playing_) return;
  emitTime_ += dt;
  float emitEnd = def_.duration < 0 ? emitTime_ : std::min(emitTime_, def_.duration);
  while (nextBurst_ > 0 && nextBurst_ <= emitEnd) {
    Burst();
    // The minimum step makes the loop advance, so it ends even with zero intervals.
    nextBurst_ += std::max(rng_.RangeF(def_.burstIntervalMin, def_.burstIntervalMax), 1e-3f);
  }
  if (def_.rate > 0) {
    // Only the part of the step inside the duration emits. With duration 0.1, a 0.05 s step ending
    // at 0.12 gives 0.03 s.
    float span = dt - std::max(0.0f, emitTime_ - emitEnd);
    // The fraction carries over: rate 70 at 60 steps a second adds about 1.17 a step, so one
    // particle usually appears and about every sixth step two.
    rateCarry_ += def_.rate * std::max(span, 0.0f);
    while (rateCarry_ >= 1.0f) {
      rateCarry_ -= 1.0f;
      Emit(position, nullptr);
    }
  }
  if (def_.duration >= 0 && emitTime_ >= def_.duration) playing_ = false;
}

void ParticleSystem::Draw(Video& video, const Camera& camera, TextureId sprite) const {
  if (particles_.empty()) return;
  sprites_.clear();
  bool paper = def_.shape == ParticleShape::Paper;
  for (const Particle& p : particles_) {
    float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
    float alpha = 1.0f;
    if (def_.fadeIn > 0 && t < def_.fadeIn) alpha = t / def_.fadeIn;
    // Where the two fades overlap, the dimmer wins.
    if (def_.fadeOut > 0 && t > 1.0f - def_.fadeOut) alpha = std::min(alpha, (1.0f - t) / def_.fadeOut);
    float size = p.size * Lerp(1.0f, def_.sizeEndScale, t);
    Sprite s;
    s.color = p.color;
    s.color.a *= alpha;
    s.rotationDegrees = p.rotation;
    if (worldSpace) {
      float depth = 0;
      s.center = Video::WorldToReference(camera, p.pos, &depth);
      // Skips particles behind the camera or so close that the division below would blow up their
      // size.
      if (depth <= 0.05f) continue;
      // Converts world units to reference pixels: focal length over depth gives viewport pixels,
      // and the height ratio rescales them.
      float toRef = camera.FocalPixels() / depth * (Video::kRefHeight / std::max(camera.viewportHeight, 1.0f));
      size *= toRef;
    } else {
      s.center = {p.pos.x, p.pos.y};
    }
    s.size = {size * def_.aspect.x, size * def_.aspect.y};
    // A paper piece turning over shows its edge now and then.
    if (paper) s.size.x *= std::max(std::fabs(std::cos(p.phase)), 0.15f);
    sprites_.push_back(s);
  }
  video.DrawSprites(sprites_, paper ? TextureId{} : sprite, def_.additive, !worldSpace);
}

ParticleDef Particles_Dust() {
  ParticleDef d;
  d.maxParticles = 90;  // room for a second slam while the first puff still hangs
  d.burstCount = 30;
  d.duration = 0.1f;
  d.spawnRing = 0.35f;
  d.spawnBox = {0.2f, 0.25f, 0};
  // Either side of the base direction, 180 degrees covers the full circle.
  d.spreadDegrees = 180;
  d.speedMin = 0.5f;
  d.speedMax = 1.6f;
  d.drag = 3.2f;
  d.gravity = {0, -0.1f, 0};
  d.lifeMin = 0.6f;
  d.lifeMax = 1.1f;
  d.sizeMin = 0.25f;
  d.sizeMax = 0.5f;
  d.sizeEndScale = 2.2f;
  d.fadeIn = 0.08f;
  d.fadeOut = 0.65f;
  d.spinMin = 10;
  d.spinMax = 60;
  d.palette = {{0.62f, 0.55f, 0.46f, 0.55f}, {0.55f, 0.49f, 0.42f, 0.5f}, {0.71f, 0.65f, 0.56f, 0.45f}};
  return d;
}

ParticleDef Particles_PassPuff() {
  ParticleDef d;
  d.maxParticles = 48;  // room for the next seat's puff while this one fades
  d.burstCount = 16;
  d.duration = 0.1f;
  d.spawnRing = 0.08f;
  d.spawnBox = {0.08f, 0.08f, 0};
  d.speedMin = 0.3f;
  d.speedMax = 0.9f;
  d.drag = 3.0f;
  d.lifeMin = 0.45f;
  d.lifeMax = 0.8f;
  d.sizeMin = 0.15f;
  d.sizeMax = 0.3f;
  d.sizeEndScale = 2.0f;
  d.fadeIn = 0.1f;
  d.fadeOut = 0.6f;
  d.spinMin = 10;
  d.spinMax = 45;
  d.palette = {{0.92f, 0.92f, 0.9f, 0.55f}, {0.82f, 0.82f, 0.8f, 0.5f}};
  return d;
}

// Sizes and speeds are far larger than the dust's because they suit a system with worldSpace off,
// where Draw applies no camera scale.
ParticleDef Particles_Fireworks() {
  ParticleDef d;
  // Bursts at least 0.4 s apart living at most 1.6 s overlap about four or five deep, some 320
  // particles, well under this cap.
  d.maxParticles = 600;
  d.burstCount = 64;
  d.burstIntervalMin = 0.4f;
  d.burstIntervalMax = 0.75f;
  d.duration = -1;
  d.burstBox = {320, 140, 0};
  d.burstSharesColour = true;
  d.speedMin = 140;
  d.speedMax = 330;
  d.drag = 1.5f;
  d.gravity = {0, 90, 0};
  d.lifeMin = 1.0f;
  d.lifeMax = 1.6f;
  d.sizeMin = 6;
  d.sizeMax = 11;
  d.sizeEndScale = 0.4f;
  d.fadeIn = 0.02f;
  d.fadeOut = 0.55f;
  d.palette = {{1.0f, 0.82f, 0.25f, 1}, {1.0f, 0.35f, 0.3f, 1}, {0.35f, 0.85f, 1.0f, 1},
               {1.0f, 0.45f, 0.9f, 1},  {0.55f, 1.0f, 0.4f, 1},  {1.0f, 0.6f, 0.2f, 1}};
  d.additive = true;
  return d;
}

ParticleDef Particles_Confetti() {
  ParticleDef d;
  // At 70 a second and at most 6.5 s of life, about 455 pieces are alive at once, so the cap does
  // not interrupt the flow.
  d.maxParticles = 500;
  d.rate = 70;
  d.duration = -1;
  d.spawnBox = {640, 10, 0};
  d.direction = {0, 1};
  d.spreadDegrees = 25;
  d.speedMin = 60;
  d.speedMax = 160;
  d.gravity = {0, 60, 0};
  // Against gravity 60 this drag settles the fall at about 67 units a second.
  d.drag = 0.9f;
  d.swaySpeed = 35;
  d.lifeMin = 4.5f;
  d.lifeMax = 6.5f;
  d.sizeMin = 9;
  d.sizeMax = 14;
  d.aspect = {1.0f, 0.55f};
  d.fadeIn = 0.03f;
  d.fadeOut = 0.15f;
  d.spinMin = 60;
  d.spinMax = 300;
  d.flutterMin = 0.8f;
  d.flutterMax = 2.2f;
  d.palette = {{0.98f, 0.3f, 0.35f, 1}, {1.0f, 0.8f, 0.2f, 1}, {0.3f, 0.75f, 1.0f, 1},
               {0.45f, 0.9f, 0.45f, 1}, {0.85f, 0.45f, 1.0f, 1}, {1.0f, 0.55f, 0.2f, 1}};
  d.shape = ParticleShape::Paper;
  return d;
}

}  // namespace fs::eng
