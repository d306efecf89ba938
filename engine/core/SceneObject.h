#pragma once
// A node of the object tree: a name, a layer, a transform, ordered children and components.
// The scene owns its roots, an object owns its children and its components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Check.h"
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
  /// The children as Children() lists them, walked in place without a copy. Adding, removing or
  /// re-parenting a child of this object during the walk is a misuse: it is checked, and ends the walk.
  class ChildWalk {
   public:
    using Owned = std::vector<std::unique_ptr<SceneObject>>;
    class Iterator {
     public:
      Iterator(const Owned& children, std::size_t at)
          : children_(&children), at_(at), size_(children.size()) {
        Skip();
      }
      SceneObject* operator*() const { return (*children_)[at_].get(); }
      Iterator& operator++() {
        if (children_->size() != size_) [[unlikely]] {
          ENGINE_CHECK(children_->size() == size_,
                       "the children changed during WalkChildren(); walk a copy (Children()) to change them");
          at_ = size_;
          return *this;
        }
        ++at_;
        Skip();
        return *this;
      }
      bool operator==(const Iterator& other) const { return at_ == other.at_; }

     private:
      void Skip() {
        while (at_ < size_ && (*children_)[at_]->pendingDestroy_) ++at_;
      }
      const Owned* children_;
      std::size_t at_, size_;
    };
    explicit ChildWalk(const Owned& children) : children_(children) {}
    Iterator begin() const { return {children_, 0}; }
    Iterator end() const { return {children_, children_.size()}; }

   private:
    const Owned& children_;
  };
  ChildWalk WalkChildren() const { return ChildWalk(children_); }
  /// Asks the processor for what a walk over the children reads first, and for each component's state,
  /// without waiting: objects lie scattered over the heap, and a walk that waits on one at a time spends
  /// most of its time waiting.
  void PrefetchForWalk() const;
  /// The next step ahead, once PrefetchForWalk's have arrived: the lists of each live child's children and
  /// components, which that child's own PrefetchForWalk reads.
  void PrefetchChildrenForWalk() const;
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
  /// Calls fn(T&) on each T here, in order and in place; stops at the first call that returns true, and
  /// says whether one did. Adding or removing a component of this object in fn is a misuse: it is
  /// checked, and ends the walk.
  template <class T, class Fn>
  bool AnyComponent(Fn&& fn) const {
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Component* c = components_[i].get();
      if (c->pendingDestroy_) continue;
      if (auto* t = ComponentCast<T>(c))
        if (fn(*t)) return true;
      if (components_.size() != n) [[unlikely]] {
        ENGINE_CHECK(components_.size() == n,
                     "the components changed during AnyComponent(); change them after it");
        return false;
      }
    }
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
