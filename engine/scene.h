// The scene: objects with a name, a tag, an active flag and a transform, and the components
// that give them behaviour.
//
// Objects are referred to by ObjectId handles that go stale when the object is destroyed.
// A component is added to an object and gets three callbacks: Start (once, before its first
// Update; every component of a scene is registered before any Start runs), Update (every frame)
// and FixedUpdate (every fixed step). A component may also draw: Draw only reads state.
//
// Transforms: position, rotation (Euler degrees, z then x then y) and local scale. An object
// may have a parent; its world matrix is the parent's world matrix times its own. Most table
// objects have no parent, so their local and world values are the same.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/scene_types.h"

namespace fs::eng {

class World;
class DrawContext;

struct Transform {
  Vec3 position;          // local position (world position when there is no parent)
  Vec3 rotation;          // local Euler angles in degrees
  Vec3 scale{1, 1, 1};    // local scale
};

// A flat rectangle collider in the object's local xy plane, centred on its origin.
struct RectCollider {
  float width = 1;
  float height = 1;
  bool enabled = true;
};

class Component {
 public:
  virtual ~Component() = default;
  virtual void Start() {}
  // The base Update does nothing, and the world stops calling it for this component (so an
  // override never calls it).
  virtual void Update();
  virtual void FixedUpdate() {}
  // The app went to the background (true) or came back (false); the app is about to quit. Called
  // on every started component of the scene, active or not.
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationQuit() {}
  // A component whose FixedUpdate does something says so, and only those are called each step.
  virtual bool UsesFixedUpdate() const { return false; }
  // Drawing layer: lower layers draw first. World drawing uses layers below 1000, UI 1000 and up.
  virtual int DrawLayer() const { return 0; }
  virtual void Draw(DrawContext& dc) const {}
  virtual bool Draws() const { return false; }

  World& world() const { return *world_; }
  ObjectId object() const { return object_; }
  bool started() const { return started_; }

 private:
  friend class World;
  World* world_ = nullptr;
  ObjectId object_;
  bool started_ = false;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  ObjectId Create(std::string_view name, std::string_view tag = "", ObjectId parent = {});
  void Destroy(ObjectId id);
  bool IsValid(ObjectId id) const;

  ObjectId Find(std::string_view name) const;
  std::string_view Name(ObjectId id) const;
  std::string_view Tag(ObjectId id) const;
  void SetName(ObjectId id, std::string_view name);

  bool IsActive(ObjectId id) const;   // the object and all its parents are active
  void SetActive(ObjectId id, bool active);
  bool IsSelfActive(ObjectId id) const;

  ObjectId Parent(ObjectId id) const;

  // Local transform.
  Transform LocalTransform(ObjectId id) const;
  void SetLocalTransform(ObjectId id, const Transform& t);
  Vec3 LocalPosition(ObjectId id) const;
  void SetLocalPosition(ObjectId id, Vec3 p);
  Vec3 LocalRotation(ObjectId id) const;
  void SetLocalRotation(ObjectId id, Vec3 euler);
  Vec3 LocalScale(ObjectId id) const;
  void SetLocalScale(ObjectId id, Vec3 s);

  // World values. With no parent they equal the local ones.
  Mat4 WorldMatrix(ObjectId id) const;
  Vec3 Position(ObjectId id) const;
  void SetPosition(ObjectId id, Vec3 p);
  Vec3 Rotation(ObjectId id) const;         // world Euler angles (exact when parents do not rotate)
  void SetRotation(ObjectId id, Vec3 euler);

  void SetCollider(ObjectId id, std::optional<RectCollider> collider);
  // The nearest active object whose collider the ray hits; the null handle when none is hit.
  ObjectId Raycast(const Ray& ray, float* distance = nullptr) const;

  template <class C, class... Args>
  C& AddComponent(ObjectId id, Args&&... args) {
    auto c = std::make_unique<C>(std::forward<Args>(args)...);
    C& ref = *c;
    Attach(id, std::move(c));
    return ref;
  }
  template <class C>
  C* GetComponent(ObjectId id) const {
    for (Component* c : ComponentsOf(id))
      if (auto* typed = dynamic_cast<C*>(c)) return typed;
    return nullptr;
  }
  std::vector<Component*> ComponentsOf(ObjectId id) const;

  // Starts every component not yet started, in the order they were added.
  void StartPending();
  void UpdateAll();
  void FixedUpdateAll();
  void PauseAll(bool paused);
  void QuitAll();
  // The components that draw, in draw order (layer, then addition order), active objects only.
  std::vector<const Component*> DrawList() const;

  size_t ObjectCount() const;
  // Destroys every object and component (a scene change).
  void Clear();
  // Bumped by every change that can alter what is drawn; the frame loop redraws when it moved.
  uint64_t Version() const { return version_; }
  void Touch() { ++version_; }

 private:
  friend class Component;
  struct Object;
  struct ComponentSlot {
    std::unique_ptr<Component> component;
    ObjectId owner;
    bool noUpdate = false;  // its Update is the base one, which does nothing
  };
  Object* Get(ObjectId id);
  const Object* Get(ObjectId id) const;
  void Attach(ObjectId id, std::unique_ptr<Component> c);
  void RebuildFixedList();  // after components were added or removed
  void UpdateSlot(size_t i);

  std::vector<Object> objects_;        // index 0 unused
  std::vector<uint32_t> freeList_;
  std::vector<ComponentSlot> components_;
  size_t unstarted_ = 0;  // components added and not yet started
  std::vector<ComponentSlot*> fixed_;  // the components with a FixedUpdate, in addition order
  // The components whose Update may act (indices into components_, in order), rebuilt after
  // components were added or removed (stale) or found to do nothing (prune).
  std::vector<uint32_t> updating_;
  bool updatingStale_ = true;
  bool prune_ = false;
  const Component* baseUpdateOf_ = nullptr;  // set by Component::Update: that component's Update does nothing
  uint64_t version_ = 1;
};

}  // namespace fs::eng
