/*
 * Plays tweens from one deque, driven by Tick. Tick adds the frame's time to each free-standing
 * tween and calls Advance, which captures the start value on first use, applies the eased value,
 * and recurses into a sequence's children with their own local time. Finished or killed tweens are
 * only marked dead; Tick erases them in its last step, so references stay usable while callbacks
 * run. Lookups skip dead entries, which makes calls with a stale id do nothing.
 */
#include "engine/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/scene.h"
#include "engine/trap.h"

namespace fs::eng {

float Ease_Apply(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    // The halves meet at t = 0.5, where both formulas give 0.5.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InSine: return 1 - std::cos(t * kPi * 0.5f);
    case Ease::OutSine: return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) * 0.5f;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      float u = t - 1;
      return u * u * u + 1;
    }
    case Ease::OutBack: {
      // Rises past 1 before settling: t = 0.5 already gives about 1.088, while t = 0 and t = 1
      // still give 0 and 1.
      const float c1 = 1.70158f, c3 = c1 + 1;
      float u = t - 1;
      return 1 + c3 * u * u * u + c1 * u * u;
    }
  }
  return t;
}

Tweens::Tween* Tweens::Find(uint32_t id) {
  for (auto& t : tweens_)
    if (t.id == id && !t.dead) return &t;
  return nullptr;
}

const Tweens::Tween* Tweens::Find(uint32_t id) const {
  for (const auto& t : tweens_)
    if (t.id == id && !t.dead) return &t;
  return nullptr;
}

TweenId Tweens::Add(Tween t) {
  t.id = nextId_++;
  // Overwrites any ease in the argument, so a different one has to be set through SetEase
  // afterwards.
  t.ease = defaults_.ease;
  tweens_.push_back(std::move(t));
  return TweenId{tweens_.back().id};
}

TweenId Tweens::AddTransform(Kind kind, ObjectId target, Vec3 to, float duration) {
  Tween t;
  t.kind = kind;
  t.target = target;
  t.to = to;
  t.duration = duration;
  return Add(std::move(t));
}

TweenId Tweens::Move(ObjectId target, Vec3 to, float duration) { return AddTransform(Kind::Move, target, to, duration); }

TweenId Tweens::Rotate(ObjectId target, Vec3 eulerTo, float duration) {
  return AddTransform(Kind::Rotate, target, eulerTo, duration);
}

TweenId Tweens::Scale(ObjectId target, Vec3 to, float duration) {
  return AddTransform(Kind::Scale, target, to, duration);
}

TweenId Tweens::Value(std::function<float()> getter, std::function<void(float)> setter, float to,
                      float duration) {
  Tween t;
  t.kind = Kind::Value;
  t.getter = std::move(getter);
  t.setter = std::move(setter);
  t.toValue = to;
  t.duration = duration;
  return Add(std::move(t));
}

TweenId Tweens::NewSequence() {
  Tween t;
  t.kind = Kind::Sequence;
  return Add(std::move(t));
}

void Tweens::Append(TweenId sequence, TweenId tween) {
  Tween* s = Find(sequence.value);
  Tween* c = Find(tween.value);
  // A tween can have one parent only, and a sequence is closed to additions once it has begun.
  if (!s || !c || s->kind != Kind::Sequence || c->parent != 0 || s->begun) return;
  c->parent = s->id;
  c->startInParent = s->appendEnd;
  s->lastStart = s->appendEnd;
  // The child's length is read here once, so set its loops before adding it. Appending 0.2 s and
  // then 0.3 s places them at 0 and 0.2 and moves appendEnd to 0.5. An endless child counts as
  // zero length.
  float d = TotalDuration(*c);
  s->appendEnd += d < 0 ? 0 : d;
  s->children.push_back(c->id);
  s->duration = std::max(s->duration, s->appendEnd);
}

void Tweens::Join(TweenId sequence, TweenId tween) {
  Tween* s = Find(sequence.value);
  Tween* c = Find(tween.value);
  if (!s || !c || s->kind != Kind::Sequence || c->parent != 0 || s->begun) return;
  c->parent = s->id;
  // Starts with the last appended tween. After appends of 0.2 s and 0.3 s, a joined 0.4 s tween
  // runs from 0.2 to 0.6, and the next Append starts at 0.6.
  c->startInParent = s->lastStart;
  float d = TotalDuration(*c);
  float end = s->lastStart + (d < 0 ? 0 : d);
  s->appendEnd = std::max(s->appendEnd, end);
  s->children.push_back(c->id);
  s->duration = std::max(s->duration, end);
}

TweenId Tweens::SetEase(TweenId id, Ease ease) {
  if (Tween* t = Find(id.value)) t->ease = ease;
  return id;
}

TweenId Tweens::SetLoops(TweenId id, int loops, LoopType type) {
  if (Tween* t = Find(id.value)) {
    t->loops = loops == 0 ? 1 : loops;
    t->loopType = type;
  }
  return id;
}

TweenId Tweens::OnComplete(TweenId id, std::function<void()> fn) {
  if (Tween* t = Find(id.value)) t->onComplete = std::move(fn);
  return id;
}

void Tweens::Kill(TweenId id) {
  Tween* t = Find(id.value);
  if (!t) return;
  t->dead = true;
  std::vector<uint32_t> children = t->children;
  for (uint32_t c : children) Kill(TweenId{c});
}

void Tweens::KillAll() {
  for (auto& t : tweens_) t.dead = true;
}

void Tweens::KillTarget(ObjectId target) {
  // A sequence survives this: its children on the target die, but its duration and the other
  // children's start times stay unchanged.
  for (auto& t : tweens_)
    if (!t.dead && t.target == target && t.kind != Kind::Sequence) t.dead = true;
}

void Tweens::Reinit(TweenDefaults defaults) {
  KillAll();  // removed at the end of the next tick, so this is safe inside a callback
  defaults_ = defaults;
}

float Tweens::NextEnd() const {
  float best = 1e30f;
  for (const auto& t : tweens_) {
    // Children are skipped because Tick never advances their elapsed; their sequence's length
    // covers them.
    if (t.dead || t.parent != 0) continue;
    float total = TotalDuration(t);
    if (total < 0) continue;
    // Elapsed counts across loops: 3 loops of 0.4 s with 0.5 s played leave 0.7 s.
    best = std::min(best, std::max(0.0f, total - t.elapsed));
  }
  return best;
}

bool Tweens::IsActive(TweenId id) const { return Find(id.value) != nullptr; }

int Tweens::ActiveCount() const {
  int n = 0;
  for (const auto& t : tweens_) n += t.dead ? 0 : 1;
  return n;
}

float Tweens::TotalDuration(const Tween& t) const {
  if (t.loops < 0) return -1;
  return t.duration * float(t.loops);
}

void Tweens::Begin(Tween& t) {
  t.begun = true;
  switch (t.kind) {
    case Kind::Move: t.from = world_.Position(t.target); break;
    case Kind::Rotate: {
      // The target is rewritten as start plus turn, so the plain Lerp in Apply needs no angle
      // wrapping.
      t.from = world_.LocalRotation(t.target);
      // Turn each angle the shortest way.
      t.to = Vec3{t.from.x + DeltaAngle(t.from.x, t.to.x), t.from.y + DeltaAngle(t.from.y, t.to.y),
                  t.from.z + DeltaAngle(t.from.z, t.to.z)};
      break;
    }
    case Kind::Scale: t.from = world_.LocalScale(t.target); break;
    case Kind::Value: {
      // Stays 0 when the getter is missing or throws, and the tween then starts from 0.
      float v = 0;
      Trap_Run("tween getter", [&] { v = t.getter ? t.getter() : 0.0f; });
      t.fromValue = v;
      break;
    }
    case Kind::Sequence: break;
  }
}

void Tweens::Apply(Tween& t, float progress) {
  float e = Ease_Apply(t.ease, progress);
  switch (t.kind) {
    case Kind::Move: world_.SetPosition(t.target, Lerp(t.from, t.to, e)); break;
    case Kind::Rotate: world_.SetLocalRotation(t.target, Lerp(t.from, t.to, e)); break;
    case Kind::Scale: world_.SetLocalScale(t.target, Lerp(t.from, t.to, e)); break;
    case Kind::Value: {
      float v = Lerp(t.fromValue, t.toValue, e);
      Trap_Run("tween setter", [&] {
        if (t.setter) t.setter(v);
      });
      break;
    }
    case Kind::Sequence: break;
  }
}

bool Tweens::Advance(Tween& t, float time) {
  // Checked before Begin, which reads the object. Returning false also keeps the completion
  // callback from running.
  if (t.kind != Kind::Sequence && t.kind != Kind::Value && !world_.IsValid(t.target)) {
    t.dead = true;  // its object is gone: end quietly
    return false;
  }
  if (!t.begun) Begin(t);
  if (t.kind == Kind::Sequence) {
    // Index loop with a copy of the ids: child callbacks may kill or add tweens.
    std::vector<uint32_t> children = t.children;
    for (uint32_t cid : children) {
      Tween* c = Find(cid);
      if (!c) continue;
      // A child not yet reached is left unbegun, so its start value reflects what earlier children
      // did.
      if (time < c->startInParent) continue;
      if (Advance(*c, time - c->startInParent)) Complete(*c);
      if (!Find(t.id)) return false;  // a callback killed the sequence
    }
    return time >= t.duration;
  }
  // Handled apart because the loop arithmetic below divides by the duration. An even number of
  // yoyo loops ends on the start value.
  if (t.duration <= 0) {
    Apply(t, t.loopType == LoopType::Yoyo && t.loops > 0 && t.loops % 2 == 0 ? 0.0f : 1.0f);
    return t.loops >= 0;
  }
  float loopF = std::floor(time / t.duration);
  int loop = int(loopF);
  // Lands exactly on the end value however far the frame overshot it. Two yoyo loops go out and
  // back, so they finish at 0.
  if (t.loops >= 0 && loop >= t.loops) {
    bool backAtStart = t.loopType == LoopType::Yoyo && t.loops % 2 == 0;
    Apply(t, backAtStart ? 0.0f : 1.0f);
    return true;
  }
  // With a 0.4 s duration and time 0.5, loop is 1 and progress is 0.25; Yoyo runs odd loops
  // backwards and makes it 0.75.
  float progress = (time - loopF * t.duration) / t.duration;
  if (t.loopType == LoopType::Yoyo && (loop % 2) == 1) progress = 1 - progress;
  Apply(t, progress);
  return false;
}

void Tweens::Complete(Tween& t) {
  // A setter may have killed the tween during its last step; a killed tween must not report
  // completion.
  if (t.dead) return;
  // Marked before the callback runs, so inside it the tween is already inactive and cannot
  // complete twice.
  t.dead = true;
  if (t.onComplete) {
    auto fn = std::move(t.onComplete);
    Trap_Run("tween completion", fn);
  }
}

void Tweens::Tick(float scaledDelta) {
  if (scaledDelta < 0) scaledDelta = 0;
  // Tweens added by callbacks during this pass lie beyond count and first play on the next tick.
  size_t count = tweens_.size();
  for (size_t i = 0; i < count && i < tweens_.size(); ++i) {
    if (tweens_[i].dead || tweens_[i].parent != 0) continue;
    uint32_t id = tweens_[i].id;
    tweens_[i].elapsed += scaledDelta;
    float time = tweens_[i].elapsed;
    // Advance may add tweens (completion callbacks), so look the tween up again by id.
    bool done = Advance(tweens_[i], time);
    // Looked up by id because a callback may have killed the tween during Advance.
    if (done)
      if (Tween* t = Find(id)) Complete(*t);
  }
  // The only place entries leave the deque; erasing earlier would invalidate references that
  // Advance and its callers still hold.
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.dead; }),
                tweens_.end());
}

}  // namespace fs::eng
