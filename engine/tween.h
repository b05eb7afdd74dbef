// The tweening facility: move, rotate, scale and value tweens with easing, loops, sequences
// and completion callbacks, all in scaled game time.
//
//   TweenId t = tweens.Move(card, {0, 4, -0.5f}, 0.4f);            // OutQuad unless told
//   tweens.Get(t)->OnComplete([this] { CollectPart5(); });
//   TweenId s = tweens.NewSequence();
//   tweens.Append(s, tweens.Move(card, to, 0.2f));
//   tweens.Join(s, tweens.Rotate(card, {0, 0, tilt}, 0.2f));       // plays with the one before
//
// A tween reads its start value when it begins to play (for a tween in a sequence: when the
// sequence reaches it). Position tweens move the world position and never snap; rotation tweens
// turn each Euler angle the shortest way. Kill ends a tween without completing it; its target
// stays where it is. Tweens on a destroyed object end quietly.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/math.h"
#include "engine/scene_types.h"

namespace fs::eng {

class World;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InSine, OutSine, InOutSine, InCubic, OutCubic, OutBack };
float Ease_Apply(Ease ease, float t);

enum class LoopType { Restart, Yoyo };

struct TweenId {
  uint32_t value = 0;
  bool IsNull() const { return value == 0; }
  friend bool operator==(TweenId, TweenId) = default;
};

// Settings a new tween starts with; re-initialising the facility restores these.
struct TweenDefaults {
  Ease ease = Ease::OutQuad;
};

class Tweens {
 public:
  explicit Tweens(World& world) : world_(world) {}

  TweenId Move(ObjectId target, Vec3 to, float duration);
  TweenId Rotate(ObjectId target, Vec3 eulerTo, float duration);   // local rotation, shortest way
  TweenId Scale(ObjectId target, Vec3 to, float duration);         // local scale
  // Drives a float from getter() (read when the tween begins) to `to`, calling setter each step.
  TweenId Value(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);

  TweenId NewSequence();
  void Append(TweenId sequence, TweenId tween);
  void Join(TweenId sequence, TweenId tween);

  // Settings; they apply to tweens that have not finished. Return the id for chaining.
  TweenId SetEase(TweenId id, Ease ease);
  TweenId SetLoops(TweenId id, int loops, LoopType type = LoopType::Restart);  // -1: endless
  TweenId OnComplete(TweenId id, std::function<void()> fn);

  // Ends the tween (or sequence with its children) without completing it.
  void Kill(TweenId id);
  void KillAll();
  void KillTarget(ObjectId target);
  // Kills everything and restores the default settings.
  void Reinit(TweenDefaults defaults = {});

  // Game seconds until the first running tween ends (endless ones not counted); infinity when none.
  float NextEnd() const;
  bool IsActive(TweenId id) const;
  int ActiveCount() const;

  // The frame's tween phase.
  void Tick(float scaledDelta);

 private:
  enum class Kind { Move, Rotate, Scale, Value, Sequence };
  struct Tween {
    uint32_t id = 0;
    Kind kind = Kind::Move;
    ObjectId target;
    Vec3 from, to;
    float fromValue = 0, toValue = 0;
    std::function<float()> getter;
    std::function<void(float)> setter;
    float duration = 0;
    float elapsed = 0;       // within the current loop
    int loops = 1;           // -1 endless
    int loopsDone = 0;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool begun = false;
    bool dead = false;
    uint32_t parent = 0;     // owning sequence, 0 when free-standing
    float startInParent = 0; // offset inside the parent sequence
    std::vector<uint32_t> children;  // for sequences
    float appendEnd = 0;     // sequence: where the next Append goes
    float lastStart = 0;     // sequence: start of the last appended tween, for Join
    std::function<void()> onComplete;
  };
  Tween* Find(uint32_t id);
  const Tween* Find(uint32_t id) const;
  TweenId Add(Tween t);
  TweenId AddTransform(Kind kind, ObjectId target, Vec3 to, float duration);
  void Begin(Tween& t);
  void Apply(Tween& t, float progress);  // progress in [0, 1] of one loop, before easing
  // Advances a tween to local time `time`; returns true once it has completed all its loops.
  bool Advance(Tween& t, float time);
  void Complete(Tween& t);
  float TotalDuration(const Tween& t) const;  // -1 for endless

  World& world_;
  TweenDefaults defaults_;
  std::deque<Tween> tweens_;  // a deque: callbacks may add tweens while others are referenced
  uint32_t nextId_ = 1;
};

}  // namespace fs::eng
