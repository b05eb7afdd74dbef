/*
 * Keeps objects in numbered slots and looks each ObjectId up by index and generation, so a handle
 * to a destroyed object finds nothing. Components sit in one separate list in the order they were
 * added, each slot naming its owner. Attach and Destroy go through RebuildFixedList, because
 * fixed_ and updating_ refer to places in that list and are wrong once it changes. A component is
 * updated only after StartPending has started it, and while its object and all parents are active.
 * Changes to names, active flags and transforms raise version_, which the frame loop watches.
 */
#include "engine/scene.h"

#include <algorithm>
#include <cassert>

#include "engine/trap.h"

namespace fs::eng {

struct World::Object {
  // Goes up when the slot's object dies; a handle matches only while it carries the same number.
  uint32_t generation = 1;
  bool alive = false;
  bool active = true;
  std::string name;
  std::string tag;
  // Null for a root. Only Create sets it, so an object never moves to another parent.
  ObjectId parent;
  Transform local;
  std::optional<RectCollider> collider;
};

// Fills index 0, the null handle, so the first object gets index 1. Clear also counts on this list
// never being empty.
World::World() { objects_.resize(1); }
World::~World() = default;

// The pointer holds only until the next Create, which may grow objects_ and move every object.
World::Object* World::Get(ObjectId id) {
  if (id.index == 0 || id.index >= objects_.size()) return nullptr;
  Object& o = objects_[id.index];
  return (o.alive && o.generation == id.generation) ? &o : nullptr;
}

const World::Object* World::Get(ObjectId id) const {
  if (id.index == 0 || id.index >= objects_.size()) return nullptr;
  const Object& o = objects_[id.index];
  return (o.alive && o.generation == id.generation) ? &o : nullptr;
}

// Reuses the slot freed last, if there is one, and resets every field but generation, which has
// already moved past the old handles. A stale parent handle makes the new object a root.
ObjectId World::Create(std::string_view name, std::string_view tag, ObjectId parent) {
  uint32_t index;
  if (!freeList_.empty()) {
    index = freeList_.back();
    freeList_.pop_back();
  } else {
    index = uint32_t(objects_.size());
    objects_.emplace_back();
  }
  Object& o = objects_[index];
  o.alive = true;
  o.active = true;
  o.name = name;
  o.tag = tag;
  o.parent = Get(parent) ? parent : ObjectId{};
  o.local = Transform{};
  o.collider.reset();
  return ObjectId{index, o.generation};
}

// Destroys children first, by recursion, then the object's components, then frees the slot. The
// object still resolves while its components are destroyed, as alive is cleared only afterwards.
void World::Destroy(ObjectId id) {
  Object* o = Get(id);
  if (!o) return;
  // Children go with their parent.
  for (uint32_t i = 1; i < objects_.size(); ++i)
    if (objects_[i].alive && objects_[i].parent == id) Destroy(ObjectId{i, objects_[i].generation});
  components_.erase(std::remove_if(components_.begin(), components_.end(),
                                   [&](const ComponentSlot& s) { return s.owner == id; }),
                    components_.end());
  RebuildFixedList();
  o->alive = false;
  // Makes old handles stale before the slot is reused: after {3, 1} is destroyed, the next object
  // in slot 3 is {3, 2}.
  ++o->generation;
  freeList_.push_back(id.index);
}

bool World::IsValid(ObjectId id) const { return Get(id) != nullptr; }

// Scans in slot order, so among objects of the same name the lowest index wins, which need not be
// the oldest one.
ObjectId World::Find(std::string_view name) const {
  for (uint32_t i = 1; i < objects_.size(); ++i)
    if (objects_[i].alive && objects_[i].name == name) return ObjectId{i, objects_[i].generation};
  return {};
}

// The view points into the object's own string: don't keep it across a rename, a Destroy or a
// Create.
std::string_view World::Name(ObjectId id) const {
  const Object* o = Get(id);
  return o ? std::string_view(o->name) : std::string_view();
}

std::string_view World::Tag(ObjectId id) const {
  const Object* o = Get(id);
  return o ? std::string_view(o->tag) : std::string_view();
}

void World::SetName(ObjectId id, std::string_view name) {
  // Raised even when the handle turns out stale; the cost is one needless redraw. The other
  // setters do the same.
  ++version_;
  if (Object* o = Get(id)) o->name = name;
}

bool World::IsSelfActive(ObjectId id) const {
  const Object* o = Get(id);
  return o && o->active;
}

// Walks up to the root and stops at the first inactive object. The walk is capped at 64 objects,
// and a longer chain counts as inactive.
bool World::IsActive(ObjectId id) const {
  for (int depth = 0; depth < 64; ++depth) {
    const Object* o = Get(id);
    if (!o || !o->active) return false;
    if (o->parent.IsNull()) return true;
    id = o->parent;
  }
  return false;
}

void World::SetActive(ObjectId id, bool active) {
  ++version_;
  if (Object* o = Get(id)) o->active = active;
}

ObjectId World::Parent(ObjectId id) const {
  const Object* o = Get(id);
  return o ? o->parent : ObjectId{};
}

Transform World::LocalTransform(ObjectId id) const {
  const Object* o = Get(id);
  return o ? o->local : Transform{};
}
void World::SetLocalTransform(ObjectId id, const Transform& t) {
  ++version_;
  if (Object* o = Get(id)) o->local = t;
}
Vec3 World::LocalPosition(ObjectId id) const { return LocalTransform(id).position; }
void World::SetLocalPosition(ObjectId id, Vec3 p) {
  ++version_;
  if (Object* o = Get(id)) o->local.position = p;
}
Vec3 World::LocalRotation(ObjectId id) const { return LocalTransform(id).rotation; }
void World::SetLocalRotation(ObjectId id, Vec3 euler) {
  ++version_;
  if (Object* o = Get(id)) o->local.rotation = euler;
}
Vec3 World::LocalScale(ObjectId id) const { return LocalTransform(id).scale; }
void World::SetLocalScale(ObjectId id, Vec3 s) {
  ++version_;
  if (Object* o = Get(id)) o->local.scale = s;
}

Mat4 World::WorldMatrix(ObjectId id) const {
  const Object* o = Get(id);
  if (!o) return Mat4{};
  Mat4 local = Mat4::TRS(o->local.position, o->local.rotation, o->local.scale);
  if (o->parent.IsNull()) return local;
  // The parent goes on the left, so a point passes through the object's own transform first and
  // then through each parent's.
  return WorldMatrix(o->parent) * local;
}

Vec3 World::Position(ObjectId id) const {
  const Object* o = Get(id);
  if (!o) return {};
  if (o->parent.IsNull()) return o->local.position;
  return WorldMatrix(o->parent).TransformPoint(o->local.position);
}

namespace {

// Inverse of a parent's transform for points, for translation, uniform or axis scale and rotation.
Vec3 InverseTransformPoint(const Mat4& m, Vec3 p) {
  // Row 3 holds the translation and rows 0 to 2 the images of the parent's x, y and z axes. Each
  // coordinate is solved alone, which works only while these axes are at right angles.
  Vec3 t{m.m[3][0], m.m[3][1], m.m[3][2]};
  Vec3 cols[3] = {{m.m[0][0], m.m[0][1], m.m[0][2]}, {m.m[1][0], m.m[1][1], m.m[1][2]},
                  {m.m[2][0], m.m[2][1], m.m[2][2]}};
  Vec3 d = p - t;
  Vec3 r;
  float* out[3] = {&r.x, &r.y, &r.z};
  for (int i = 0; i < 3; ++i) {
    // Dividing by the squared length removes the scale: with an axis of (2, 0, 0) and an offset of
    // (6, 0, 0), the result is 12 / 4 = 3. An axis scaled to nothing gives 0 instead of a division
    // by zero.
    float len2 = Dot(cols[i], cols[i]);
    *out[i] = len2 > 1e-12f ? Dot(d, cols[i]) / len2 : 0.0f;
  }
  return r;
}

}  // namespace

void World::SetPosition(ObjectId id, Vec3 p) {
  ++version_;
  Object* o = Get(id);
  if (!o) return;
  if (o->parent.IsNull()) {
    o->local.position = p;
    return;
  }
  o->local.position = InverseTransformPoint(WorldMatrix(o->parent), p);
}

// Adds up the Euler angles along the parent chain. The loop ends at the root, whose null parent
// makes Get return nullptr.
Vec3 World::Rotation(ObjectId id) const {
  const Object* o = Get(id);
  if (!o) return {};
  Vec3 r = o->local.rotation;
  for (ObjectId p = o->parent; const Object* po = Get(p); p = po->parent) r = r + po->local.rotation;
  return r;
}

void World::SetRotation(ObjectId id, Vec3 euler) {
  ++version_;
  Object* o = Get(id);
  if (!o) return;
  Vec3 parentRotation = o->parent.IsNull() ? Vec3{} : Rotation(o->parent);
  // Undoes the sum that Rotation makes, so the two agree: 90 degrees under a parent at 30 stores
  // 60.
  o->local.rotation = euler - parentRotation;
}

// Leaves version_ alone; within World only Raycast reads the collider.
void World::SetCollider(ObjectId id, std::optional<RectCollider> collider) {
  if (Object* o = Get(id)) o->collider = collider;
}

// Tests each rectangle's plane, then whether the hit lies inside its sides. Both faces count, as
// the sign of denom is not checked. The distance is measured in lengths of ray.direction, and is 0
// when nothing is hit.
ObjectId World::Raycast(const Ray& ray, float* distance) const {
  ObjectId best;
  float bestT = 1e30f;
  for (uint32_t i = 1; i < objects_.size(); ++i) {
    const Object& o = objects_[i];
    if (!o.alive || !o.collider || !o.collider->enabled) continue;
    ObjectId id{i, o.generation};
    if (!IsActive(id)) continue;
    Mat4 m = WorldMatrix(id);
    Vec3 origin = m.TransformPoint({0, 0, 0});
    Vec3 ax = m.TransformVector({1, 0, 0});
    Vec3 ay = m.TransformVector({0, 1, 0});
    Vec3 normal = Cross(ax, ay);
    float denom = Dot(normal, ray.direction);
    // A ray parallel to the plane has no single hit point and would divide by almost zero.
    if (std::abs(denom) < 1e-9f) continue;
    float t = Dot(normal, origin - ray.origin) / denom;
    if (t < 0 || t >= bestT) continue;
    Vec3 hit = ray.origin + ray.direction * t - origin;
    float lx2 = Dot(ax, ax), ly2 = Dot(ay, ay);
    if (lx2 < 1e-12f || ly2 < 1e-12f) continue;  // scaled to nothing
    // Puts the hit back into local units, so width and height need no scaling: at scale 2, a hit
    // 0.9 from the origin gives 1.8 / 4 = 0.45, inside a width of 1.
    float u = Dot(hit, ax) / lx2;
    float v = Dot(hit, ay) / ly2;
    if (std::abs(u) <= o.collider->width * 0.5f && std::abs(v) <= o.collider->height * 0.5f) {
      bestT = t;
      best = id;
    }
  }
  if (distance) *distance = best.IsNull() ? 0.0f : bestT;
  return best;
}

void World::Attach(ObjectId id, std::unique_ptr<Component> c) {
  assert(Get(id) && "AddComponent on a destroyed object");
  if (!Get(id)) return;
  // Set after the component's constructor has run, so a constructor must not call world() or
  // object(). Start is the place for that.
  c->world_ = this;
  c->object_ = id;
  components_.push_back(ComponentSlot{std::move(c), id});
  ++unstarted_;
  RebuildFixedList();
}

std::vector<Component*> World::ComponentsOf(ObjectId id) const {
  std::vector<Component*> out;
  for (const auto& s : components_)
    if (s.owner == id) out.push_back(s.component.get());
  return out;
}

void World::StartPending() {
  if (unstarted_ == 0) return;
  // Cleared before the loop, so a component added by a Start raises it again; the next call then
  // makes one more pass.
  unstarted_ = 0;
  // Index loop: a Start may add components, which start in this same pass.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].component.get();
    if (c->started_) continue;
    c->started_ = true;
    Trap_Run("start", [&] { c->Start(); });
  }
}

void Component::Update() {
  // Leaves a mark that UpdateSlot checks after the call, to learn that no override ran.
  if (world_) world_->baseUpdateOf_ = this;
}

void World::UpdateAll() {
  if (updatingStale_ || prune_) {
    updating_.clear();
    for (size_t i = 0; i < components_.size(); ++i)
      if (!components_[i].noUpdate) updating_.push_back(uint32_t(i));
    updatingStale_ = false;
    prune_ = false;
  }
  // A frame at rest touches only the components whose Update acts.
  for (size_t k = 0; k < updating_.size(); ++k) {
    size_t i = updating_[k];
    UpdateSlot(i);
    if (updatingStale_) {
      // An Update added or removed components: go on through the list as it now stands.
      for (size_t j = i + 1; j < components_.size(); ++j) UpdateSlot(j);
      return;
    }
  }
}

void World::UpdateSlot(size_t i) {
  ComponentSlot& slot = components_[i];
  if (slot.noUpdate) return;
  Component* c = slot.component.get();
  // An inactive component is passed over without being marked, so its updates resume when the
  // object is active again.
  if (!c->started_ || !IsActive(slot.owner)) return;
  // Cleared first, so a mark left by an earlier component can't be taken for this one's.
  baseUpdateOf_ = nullptr;
  Trap_Run("update", [&] { c->Update(); });
  // The base Update changed nothing, so slot i is still this component's.
  if (baseUpdateOf_ == c) {
    // Indexed afresh rather than through slot. The mark takes effect in the next UpdateAll, which
    // leaves this component out of updating_.
    components_[i].noUpdate = true;
    prune_ = true;
  }
}

void World::RebuildFixedList() {
  // Also tells an UpdateAll in progress that its indices no longer fit.
  updatingStale_ = true;
  fixed_.clear();
  for (ComponentSlot& s : components_)
    if (s.component->UsesFixedUpdate()) fixed_.push_back(&s);
}

void World::FixedUpdateAll() {
  // Reads fixed_ by index each round, because a FixedUpdate that adds a component rebuilds the
  // list.
  for (size_t i = 0; i < fixed_.size(); ++i) {
    Component* c = fixed_[i]->component.get();
    if (!c->started_ || !IsActive(fixed_[i]->owner)) continue;
    Trap_Run("fixed update", [&] { c->FixedUpdate(); });
  }
}

void World::PauseAll(bool paused) {
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].component.get();
    if (c->started_) Trap_Run("pause", [&] { c->OnApplicationPause(paused); });
  }
}

void World::QuitAll() {
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].component.get();
    if (c->started_) Trap_Run("quit", [&] { c->OnApplicationQuit(); });
  }
}

std::vector<const Component*> World::DrawList() const {
  std::vector<const Component*> out;
  for (const auto& s : components_)
    if (s.component->Draws() && IsActive(s.owner)) out.push_back(s.component.get());
  // The sort must be stable, to keep components of one layer in the order they were added.
  std::stable_sort(out.begin(), out.end(),
                   [](const Component* a, const Component* b) { return a->DrawLayer() < b->DrawLayer(); });
  return out;
}

void World::Clear() {
  components_.clear();
  fixed_.clear();
  updating_.clear();
  updatingStale_ = true;
  unstarted_ = 0;
  // Keep the slots and bump their generations, so handles from the old scene stay stale.
  freeList_.clear();
  // Runs downwards so that index 1 ends up last in freeList_ and is reused first. Dead slots keep
  // their generation, as Destroy has already raised it.
  for (uint32_t i = uint32_t(objects_.size()) - 1; i >= 1; --i) {
    if (objects_[i].alive) ++objects_[i].generation;
    objects_[i].alive = false;
    freeList_.push_back(i);
  }
  ++version_;
}

size_t World::ObjectCount() const {
  size_t n = 0;
  for (size_t i = 1; i < objects_.size(); ++i) n += objects_[i].alive ? 1 : 0;
  return n;
}

}  // namespace fs::eng
