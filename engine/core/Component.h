#pragma once
// A component: a class attached to a scene object that the runtime calls at fixed moments.
//
// Hook order (see Runtime.h for the frame):
//  - OnCreated: once, when its object is first active in the hierarchy (at instantiation, at scene
//    activation, when added to an active object, or at the first activation of an inactive one).
//  - OnEnabled / OnDisabled: whenever it becomes, or stops being, enabled and active in the hierarchy.
//  - Start: once, before the component's first Update, in the start phase of the frame after it was
//    created (components created during a start phase start in the same phase).
//  - Update, LateUpdate: every frame while active and enabled.
//  - OnDestroyed: when its destruction takes effect at the end of the frame (after OnDisabled); from the
//    moment the destruction is due it gets no more Update or LateUpdate.
//  - OnApplicationPause: when the application loses (true) or regains (false) the foreground.
//
// Update order: within each per-frame pass, components run in the order they were created (their OnCreated
// ran), across all objects and scenes: an object made earlier updates first; a component added later, or
// created later at its object's first activation, updates after everything made before it. Tree order,
// sibling order, re-parenting, disabling and re-enabling do not change it. The game relies on this: the
// play's touch tracker (MyInput) is made before the lanes that read it in their Update.
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/core/Handle.h"

namespace engine {

class Runtime;
class SceneObject;
class Transform;

class Component : public Tracked {
 public:
  Component() = default;
  ~Component() override;

  SceneObject& Object() const { return *object_; }
  Transform& GetTransform() const;
  Runtime& Rt() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const { return live_; }
  /// Asks the processor for the component's type and state ahead of reading them
  /// (SceneObject::PrefetchForWalk).
  void Prefetch() const {
    __builtin_prefetch(this);
    __builtin_prefetch(&live_);
  }
  bool IsPendingDestroy() const;

  /// The component type's readable name (for logs).
  std::string TypeName() const;

  template <class T>
  T* GetComponent() const;

  virtual void OnCreated() {}
  virtual void OnEnabled() {}
  virtual void Start() {}
  // The base versions tell the runtime that the component has no such hook, so it stops calling it.
  virtual void Update() { noUpdate_ = true; }
  virtual void LateUpdate() { noLateUpdate_ = true; }
  virtual void OnDisabled() {}
  virtual void OnDestroyed() {}
  virtual void OnApplicationPause(bool /*paused*/) {}

 private:
  friend class SceneObject;
  friend class Runtime;
  void RefreshLive();

  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableNotified_ = false;  // OnEnabled ran and OnDisabled has not yet
  bool pendingDestroy_ = false;
  bool live_ = false;  // awoken, enabled, active in the hierarchy, neither it nor its object being destroyed
  bool noUpdate_ = false;
  bool noLateUpdate_ = false;
  bool queued_ = false;  // in the runtime's start queue
  int allIndex_ = -1;
  int updateIndex_ = -1;
  int lateIndex_ = -1;
};

namespace detail {
struct CastSlot {
  const std::type_info* type = nullptr;
  std::ptrdiff_t offset = 0;
  bool match = false;
};
}  // namespace detail

/// The component as a T, or null: what dynamic_cast gives, worked out once per dynamic type (per thread) and
/// kept, since lookups by type run for every component every frame.
template <class T>
T* ComponentCast(Component* component) {
  if constexpr (std::is_same_v<T, Component>) {
    return component;
  } else {
    if (!component) return nullptr;
    // Two ways to a set, the newer first: two dynamic types that share a set do not push each other out.
    constexpr std::size_t kSets = 32;
    thread_local detail::CastSlot slots[kSets][2];
    const std::type_info* type = &typeid(*component);
    const std::uint64_t hash = std::uint64_t(reinterpret_cast<std::uintptr_t>(type)) * 0x9E3779B97F4A7C15ull;
    detail::CastSlot* set = slots[(hash >> 59) % kSets];
    if (set[0].type != type) {
      if (set[1].type == type) {
        std::swap(set[0], set[1]);
      } else {
        T* cast = dynamic_cast<T*>(component);
        set[1] = set[0];
        set[0].type = type;
        set[0].match = cast != nullptr;
        set[0].offset = cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(component) : 0;
      }
    }
    return set[0].match ? reinterpret_cast<T*>(reinterpret_cast<char*>(component) + set[0].offset) : nullptr;
  }
}
template <class T>
const T* ComponentCast(const Component* component) {
  return ComponentCast<T>(const_cast<Component*>(component));
}

}  // namespace engine
