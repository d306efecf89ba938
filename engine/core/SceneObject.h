#pragma once
// A node of the object tree: a name, a layer, a transform, ordered children and components.
// The scene owns its roots, an object owns its children and its components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class SceneObject : public Tracked {
 public:
  SceneObject(Runtime& runtime, std::string name);
  ~SceneObject() override;

  std::string name;
  int layer = 0;  // see Layers
  Transform transform{*this};

  Runtime& Rt() const { return *runtime_; }
  /// The scene of this object's root; null while a template is being built.
  Scene* GetScene() const;
  SceneObject* Parent() const { return parent_; }
  SceneObject& Root();

  // Children, in order; objects whose destruction is pending are left out.
  int ChildCount() const;
  SceneObject* GetChild(int index) const;
  std::vector<SceneObject*> Children() const;
  /// The children as Children() lists them, walked in place without a copy: the children must not be
  /// added, removed or re-parented while the walk lasts (use Children() for that).
  class ChildWalk {
   public:
    using Owned = std::vector<std::unique_ptr<SceneObject>>;
    class Iterator {
     public:
      Iterator(Owned::const_iterator at, Owned::const_iterator end) : at_(at), end_(end) { Skip(); }
      SceneObject* operator*() const { return at_->get(); }
      Iterator& operator++() {
        ++at_;
        Skip();
        return *this;
      }
      bool operator==(const Iterator& other) const { return at_ == other.at_; }

     private:
      void Skip() {
        while (at_ != end_ && (*at_)->pendingDestroy_) ++at_;
      }
      Owned::const_iterator at_, end_;
    };
    explicit ChildWalk(const Owned& children) : children_(children) {}
    Iterator begin() const { return {children_.begin(), children_.end()}; }
    Iterator end() const { return {children_.end(), children_.end()}; }

   private:
    const Owned& children_;
  };
  ChildWalk WalkChildren() const { return ChildWalk(children_); }
  /// Children() into `out` (emptied first), for a caller that keeps its buffer.
  void GetChildren(std::vector<SceneObject*>& out) const;
  /// Direct child by name, or a path of names separated by '/'.
  SceneObject* FindChild(std::string_view path) const;
  SceneObject& AddChild(std::string childName);

  /// Re-parents this object (null: it becomes a root of its scene), keeping its world pose or its local one.
  void SetParent(SceneObject* newParent, bool worldPositionStays = true);
  void SetAsFirstSibling();
  void SetAsLastSibling();
  // Positions among the siblings, leaving out those whose destruction is pending (as ChildCount does).
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  bool IsDescendantOf(const SceneObject& other) const;

  void SetActive(bool active);
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  /// True once Destroy has been asked and its delay has run out (or had none).
  bool IsPendingDestroy() const;
  /// True once Destroy has been asked, with or without a delay.
  bool IsDestroyRequested() const { return pendingDestroy_ || destroyScheduled_; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    AttachComponent(std::move(owned));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->pendingDestroy_)
        if (auto* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->pendingDestroy_)
        if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    return out;
  }
  /// The same into `out` (emptied first), for a caller that keeps its buffer.
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    out.clear();
    for (auto& c : components_)
      if (!c->pendingDestroy_)
        if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
  }
  /// Calls fn(T&) on each T here, in order and in place (fn must not add or remove components of this
  /// object); stops at the first call that returns true, and says whether one did.
  template <class T, class Fn>
  bool AnyComponent(Fn&& fn) const {
    for (auto& c : components_)
      if (!c->pendingDestroy_)
        if (auto* t = ComponentCast<T>(c.get()))
          if (fn(*t)) return true;
    return false;
  }
  /// First T on this object or below, depth first; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : children_)
      if (!child->pendingDestroy_)
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  /// The same into `out` (emptied first), so that a caller that asks every frame keeps its buffer.
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    out.clear();
    CollectInChildren<T>(out, includeInactive);
  }
  /// First T on this object or its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  /// Every component, including ones whose destruction is pending.
  const std::vector<std::unique_ptr<Component>>& AllComponents() const { return components_; }

 private:
  friend class Runtime;
  friend class Scene;
  friend class SceneManager;
  friend class Component;
  friend class Transform;

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (!c->pendingDestroy_)
        if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    for (auto& child : children_)
      if (!child->pendingDestroy_) child->CollectInChildren<T>(out, includeInactive);
  }

  void AttachComponent(std::unique_ptr<Component> component);
  std::unique_ptr<SceneObject> DetachFromOwner();
  /// Whether this object's parent (or scene, for a root) is live in the hierarchy.
  bool ParentLive() const;
  /// Sets activeInHierarchy over the subtree; collects the objects whose state changed.
  void PropagateActive(bool parentLive, std::vector<SceneObject*>& changed);
  void RefreshComponentsLive();

  Runtime* runtime_;
  Scene* scene_ = nullptr;  // set on roots only
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool pendingDestroy_ = false;
  bool destroyScheduled_ = false;
};

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}

/// Named physics and drawing layers, numbered in the order they are first named.
class Layers {
 public:
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);
};

}  // namespace engine
