/*
 * Drives a frame from input systems to rendering, and carries components through creation, start,
 * updates and destruction. Activation registers a component in creation-ordered lists and queues
 * it for Start; run flags kept beside the lists then decide whether a pass calls it. Destroy only
 * marks and queues, and the freeing happens in ProcessDestruction, after the update passes.
 * Entries that leave a list are nulled rather than erased, so loops in progress keep their indices
 * until the lists are closed up. Hook calls are wrapped so that an exception is logged and the
 * frame goes on.
 */
#include "engine/core/Runtime.h"

#include <algorithm>

#include "engine/Log.h"

namespace engine {
// Prefs() dereferences the store without a check, so an in-memory one is in place from the start,
// until SetPrefStore replaces it.
Runtime::Runtime() : prefs_(std::make_unique<MemoryPrefStore>()) {}

Runtime::~Runtime() {
  scenes.UnloadAll();
  Scene& kept = scenes.PersistentScene();
  for (auto& root : kept.roots_) Teardown(*root);
  kept.roots_.clear();
  // Services outlive the objects, whose last hooks may still use them. The local copy keeps each
  // service alive until both maps have forgotten it, so its destructor runs at the end of the
  // iteration, newest service first.
  while (!serviceOrder_.empty()) {
    auto service = serviceOrder_.back();
    serviceOrder_.pop_back();
    std::erase_if(servicesByInfo_, [&](auto& entry) { return entry.second == service.get(); });
    for (auto it = services_.begin(); it != services_.end(); ++it)
      if (it->second == service) {
        services_.erase(it);
        break;
      }
  }
}

// Tries the type's address first, then the slower type_index map, and remembers a hit under that
// address. A miss is not remembered, so a service added later is still found.
void* Runtime::LookUpService(const std::type_info& type) {
  if (auto it = servicesByInfo_.find(&type); it != servicesByInfo_.end()) return it->second;
  auto it = services_.find(type);
  if (it == services_.end()) return nullptr;
  servicesByInfo_.emplace(&type, it->second.get());
  return it->second.get();
}

void Runtime::AddSystem(FramePhase phase, FrameSystem& system) { systems_.emplace_back(phase, &system); }

void Runtime::RemoveSystem(FrameSystem& system) {
  std::erase_if(systems_, [&](auto& p) { return p.second == &system; });
}

std::unique_ptr<SceneObject> Runtime::NewDetached(std::string name) {
  return std::make_unique<SceneObject>(*this, std::move(name));
}

SceneObject& Runtime::CreateObject(std::string name, SceneObject* parent) {
  if (parent) return parent->AddChild(std::move(name));
  Scene* scene = scenes.ActiveScene();
  // With no active scene, the object becomes a root among the kept objects.
  if (!scene) scene = &scenes.PersistentScene();
  return scene->CreateRoot(std::move(name));
}

// OnCreated and OnEnabled have already run inside the inner call when the pose is set, so those
// hooks do not see the position and rotation given here.
SceneObject& Runtime::Instantiate(const Template& source, glm::vec3 position, glm::quat rotation,
                                  SceneObject* parent) {
  SceneObject& obj = Instantiate(source, parent);
  obj.transform.SetPosition(position);
  obj.transform.SetRotation(rotation);
  return obj;
}

// The copy is built detached and joined to its parent or scene before activation, so its first
// hooks run with the whole subtree built and in its place in the tree.
SceneObject& Runtime::Instantiate(const Template& source, SceneObject* parent) {
  std::unique_ptr<SceneObject> root = NewDetached(source.Name());
  source.Build(*root);
  SceneObject& obj = *root;
  if (parent) {
    obj.parent_ = parent;
    obj.transform.MarkStale();
    parent->children_.push_back(std::move(root));
  } else {
    Scene* scene = scenes.ActiveScene();
    if (!scene) scene = &scenes.PersistentScene();
    obj.scene_ = scene;
    scene->roots_.push_back(std::move(root));
  }
  TreeChanged();
  std::vector<SceneObject*> changed;
  obj.PropagateActive(obj.ParentLive(), changed);
  RunActivationHooks(changed);
  return obj;
}

void Runtime::Destroy(SceneObject* object, float delay) {
  if (!object || object->pendingDestroy_) return;
  if (delay > 0) {
    // The first delay stands: a later delayed call for the same object is ignored, while a call
    // without delay still takes effect at once. Called at scaled time 10 with a delay of 2, the
    // object falls due at 12.
    if (!object->destroyScheduled_) {
      object->destroyScheduled_ = true;
      delayed_.push_back({object, time.time + delay});
    }
    return;
  }
  // The whole subtree is gone for searches and counts from now on.
  std::vector<SceneObject*> stack{object};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    o->pendingDestroy_ = true;
    for (auto& c : o->components_) c->RefreshLive();
    for (auto& child : o->children_) stack.push_back(child.get());
  }
  TreeChanged();
  // Only the top of the subtree is queued, since Teardown reaches the children itself. Their
  // pendingDestroy_ mark also makes a later Destroy on one of them do nothing.
  dueObjects_.push_back(object);
}

void Runtime::Destroy(Component* component) {
  if (!component || component->pendingDestroy_) return;
  component->pendingDestroy_ = true;
  component->RefreshLive();
  dueComponents_.push_back(component);
}

// Searches depth first, parents before children and siblings in order; pushing in reverse makes
// the first sibling pop first. An inactive or dying object hides its whole subtree, and the kept
// objects are searched last.
SceneObject* Runtime::Find(std::string_view name) {
  std::vector<SceneObject*> stack;
  auto search = [&](Scene& scene) -> SceneObject* {
    auto roots = scene.RootObjects();
    stack.assign(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
      SceneObject* o = stack.back();
      stack.pop_back();
      if (!o->activeInHierarchy_ || o->pendingDestroy_) continue;
      if (o->name == name) return o;
      for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
    }
    return nullptr;
  };
  for (int i = 0; i < scenes.SceneCount(); ++i)
    if (SceneObject* found = search(*scenes.GetSceneAt(i))) return found;
  return search(scenes.PersistentScene());
}

void Runtime::Register(Component& c) {
  c.allIndex_ = static_cast<int>(all_.size());
  all_.push_back(&c);
  c.updateIndex_ = updates_.Add(&c);
  c.lateIndex_ = lates_.Add(&c);
  // Must come after the indices are set: LiveChanged queues a component for Start only once
  // allIndex_ is valid, and the run flags are written through the other two.
  LiveChanged(c);
}

int Runtime::HookList::Add(Component* c) {
  components.push_back(c);
  runs.push_back(0);
  return static_cast<int>(components.size()) - 1;
}

// Leaves a hole so that the other indices, and a pass now walking the list, stay valid. The result
// adds up as 0 or 1 in dispatchHoles_; a component already dropped has index -1 and counts
// nothing.
bool Runtime::HookList::Drop(int& index) {
  if (index < 0) return false;
  components[index] = nullptr;
  runs[index] = 0;
  index = -1;
  return true;
}

// Slides the survivors down in place and keeps creation order: in [A, null, C], C moves from 2 to
// 1 and takes its run flag along.
void Runtime::HookList::Compact(int Component::*index) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < components.size(); ++i)
    if (Component* c = components[i]) {
      c->*index = static_cast<int>(kept);
      components[kept] = c;
      runs[kept++] = runs[i];
    }
  components.resize(kept);
  runs.resize(kept);
}

void Runtime::LiveChanged(Component& c) {
  TreeChanged();
  RefreshRuns(c);
  // Registered and live, it waits for its Start; one that stops being live leaves the queue when the next
  // start phase passes it.
  if (c.live_ && !c.started_ && !c.queued_ && c.allIndex_ >= 0) {
    c.queued_ = true;
    startQueue_.push_back(&c);
  }
}

void Runtime::RefreshRuns(Component& c) {
  const bool runs = c.live_ && c.started_;
  if (c.updateIndex_ >= 0) updates_.runs[c.updateIndex_] = runs;
  if (c.lateIndex_ >= 0) lates_.runs[c.lateIndex_] = runs;
}

void Runtime::Unregister(Component& c) {
  TreeChanged();
  if (c.allIndex_ >= 0) {
    all_[c.allIndex_] = nullptr;
    ++dispatchHoles_;
  }
  c.allIndex_ = -1;
  dispatchHoles_ += updates_.Drop(c.updateIndex_) + lates_.Drop(c.lateIndex_);
  // Nulled in place because RunStarts may be walking the queue by index when this happens.
  if (c.queued_) std::replace(startQueue_.begin(), startQueue_.end(), &c, static_cast<Component*>(nullptr));
  c.queued_ = false;
}

void Runtime::RunActivationHooks(const std::vector<SceneObject*>& changed) {
  for (SceneObject* obj : changed) {
    if (obj->activeInHierarchy_) {
      // Index loop: hooks may add components to this object.
      for (std::size_t i = 0; i < obj->components_.size() && obj->activeInHierarchy_; ++i) {
        Component* c = obj->components_[i].get();
        if (c->pendingDestroy_) continue;
        if (!c->awoken_) {
          // Set before the hook runs, so that an activation change made inside OnCreated cannot
          // create the component a second time.
          c->awoken_ = true;
          c->RefreshLive();
          Register(*c);
          Guard(c, "OnCreated", [&] { c->OnCreated(); });
        }
        // Checked afresh because OnCreated may have disabled the component, deactivated its object
        // or asked for its destruction.
        if (c->enabled_ && obj->activeInHierarchy_ && !c->enableNotified_ && !c->pendingDestroy_) {
          c->enableNotified_ = true;
          Guard(c, "OnEnabled", [&] { c->OnEnabled(); });
        }
      }
    } else {
      for (std::size_t i = 0; i < obj->components_.size(); ++i) {
        Component* c = obj->components_[i].get();
        if (c->enableNotified_) {
          c->enableNotified_ = false;
          Guard(c, "OnDisabled", [&] { c->OnDisabled(); });
        }
      }
    }
  }
}

void Runtime::RunStarts(std::size_t from) {
  // Starts may create components that start in this same pass.
  bool ran = true;
  while (ran) {
    ran = false;
    for (std::size_t i = from; i < startQueue_.size(); ++i) {
      Component* c = startQueue_[i];
      if (!c) continue;
      startQueue_[i] = nullptr;
      // Leaving the queue before the checks lets a component that is not live be queued again by
      // LiveChanged when it next becomes live.
      c->queued_ = false;
      if (c->started_ || !c->live_) continue;
      // Marked started before the call, so a Start that throws is not retried and the component
      // still gets its updates.
      c->started_ = true;
      RefreshRuns(*c);
      ran = true;
      Guard(c, "Start", [&] { c->Start(); });
    }
  }
  // Entries before `from` were not touched and stay for the next frame; those from `from` on are
  // all null by now.
  std::erase(startQueue_, nullptr);
}

void Runtime::Step(float unscaledDelta) {
  ENGINE_CHECK(!InFrameWalk(), "Runtime::Step inside a hook; step the runtime from outside the frame");
  FrameWalk walk(*this);
  ++time.frameCount;
  time.unscaledDeltaTime = unscaledDelta;
  time.deltaTime = unscaledDelta * time.timeScale;
  time.time += time.deltaTime;
  time.unscaledTime += unscaledDelta;
  time.realtimeSinceStartup += unscaledDelta;

  auto runPhase = [&](FramePhase phase) {
    for (std::size_t i = 0; i < systems_.size(); ++i)
      if (systems_[i].first == phase) systems_[i].second->Step(*this);
  };
  runPhase(FramePhase::Input);
  RunStarts();
  // Components added during the loop are appended and wait for the next frame's start phase.
  for (std::size_t i = 0, n = updates_.components.size(); i < n; ++i) {
    if (!updates_.runs[i]) continue;
    Component* c = updates_.components[i];
    try {
      c->Update();
    } catch (const std::exception& e) {
      ReportHookError(c, "Update", e.what());
    } catch (...) {
      ReportHookError(c, "Update", "unknown exception");
    }
    // Only the base Update sets noUpdate_, so a component without its own is called once and then
    // dropped. An override that calls the base version would lose its later updates the same way.
    if (c->noUpdate_) dispatchHoles_ += updates_.Drop(c->updateIndex_);
  }
  for (std::size_t i = 0, n = lates_.components.size(); i < n; ++i) {
    if (!lates_.runs[i]) continue;
    Component* c = lates_.components[i];
    Guard(c, "LateUpdate", [&] { c->LateUpdate(); });
    if (c->noLateUpdate_) dispatchHoles_ += lates_.Drop(c->lateIndex_);
  }
  runPhase(FramePhase::StateMachines);
  runPhase(FramePhase::Bodies);
  ProcessDestruction();
  // Components queued before activation were made during this frame's hooks and wait for the next one.
  const std::size_t queuedBeforeLoads = startQueue_.size();
  if (scenes.ProcessLoads()) RunStarts(queuedBeforeLoads);
  runPhase(FramePhase::Render);
}

// Gathers the subtree parent first, then makes two passes, so every OnDisabled in it runs before
// the first OnDestroyed. It frees nothing; the caller does that afterwards.
void Runtime::Teardown(SceneObject& object) {
  std::vector<SceneObject*> order;
  std::vector<SceneObject*> stack{&object};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    order.push_back(o);
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
  }
  for (SceneObject* o : order) {
    o->pendingDestroy_ = true;
    o->activeInHierarchy_ = false;
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      c->RefreshLive();
      if (c->enableNotified_) {
        c->enableNotified_ = false;
        Guard(c, "OnDisabled", [&] { c->OnDisabled(); });
      }
    }
  }
  for (SceneObject* o : order)
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      // A component that was never active had no OnCreated and so gets no OnDestroyed.
      if (c->awoken_) Guard(c, "OnDestroyed", [&] { c->OnDestroyed(); });
    }
}

void Runtime::ProcessDestruction() {
  // The lists below keep their room from frame to frame: most frames destroy something.
  if (!delayed_.empty()) {
    std::size_t waiting = 0;
    dueNow_.clear();
    // Sorts the waiting entries out in place: at time 12, one due at 11.9 goes to dueNow_, one due
    // at 12.5 moves down, and one whose object is already gone is dropped.
    for (Delayed& d : delayed_) {
      SceneObject* o = d.object.Get();
      if (!o) continue;
      if (d.due <= time.time)
        dueNow_.push_back(o);
      else
        delayed_[waiting++] = d;
    }
    delayed_.erase(delayed_.begin() + static_cast<std::ptrdiff_t>(waiting), delayed_.end());
    for (SceneObject* o : dueNow_) Destroy(o);
    dueNow_.clear();
  }
  // Hooks of the destroyed may destroy more; repeat until nothing is due.
  while (!dueObjects_.empty() || !dueComponents_.empty()) {
    std::vector<Ref<Component>>& components = destroyingComponents_;
    // Swapping leaves an empty list for hooks to add to while this one is walked; what they add is
    // handled in the next round. Both lists keep their capacity.
    components.swap(dueComponents_);
    for (auto& ref : components) {
      Component* c = ref.Get();
      // The handle reads null if the component was freed after it was queued, for instance along
      // with its object.
      if (!c) continue;
      if (c->enableNotified_) {
        c->enableNotified_ = false;
        Guard(c, "OnDisabled", [&] { c->OnDisabled(); });
      }
      if (c->awoken_) Guard(c, "OnDestroyed", [&] { c->OnDestroyed(); });
      auto& list = c->object_->components_;
      std::erase_if(list, [c](auto& p) { return p.get() == c; });
      TreeChanged();
    }
    components.clear();
    std::vector<Ref<SceneObject>>& objects = destroyingObjects_;
    objects.swap(dueObjects_);
    for (auto& ref : objects) {
      SceneObject* o = ref.Get();
      if (!o) continue;
      // Hooks run while the object is still in the tree, and only then is it detached from its
      // parent or scene.
      Teardown(*o);
      if (o->parent_ || o->scene_) o->DetachFromOwner();
    }
    objects.clear();
  }
  // Closing the holes writes every component's place anew, so it waits until they are a quarter of the
  // lists: most frames destroy something, and the passes step over a hole without reading a component.
  if (dispatchHoles_ * 4 > all_.size() + updates_.components.size() + lates_.components.size()) {
    std::erase(all_, nullptr);
    for (std::size_t i = 0; i < all_.size(); ++i) all_[i]->allIndex_ = static_cast<int>(i);
    updates_.Compact(&Component::updateIndex_);
    lates_.Compact(&Component::lateIndex_);
    dispatchHoles_ = 0;
  }
}

void Runtime::NotifyApplicationPause(bool paused) {
  app.paused_ = paused;
  // The count is fixed up front, so components registered by these hooks are not called, and holes
  // in all_ are stepped over. The paused state is set first, so hooks already read the new value.
  for (std::size_t i = 0, n = all_.size(); i < n; ++i) {
    Component* c = all_[i];
    if (c && c->live_) Guard(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
  }
}

void Runtime::ReportHookError(Component* component, const char* hook, const char* message) {
  // Falls back to "?" for a null component or one without an object, so that reporting an error
  // does not itself fail on a null pointer.
  std::string objectName = component && component->object_ ? component->object_->name : "?";
  std::string typeName = component ? component->TypeName() : "?";
  Log::Error("Exception in " + objectName + " / " + typeName + " / " + hook + ": " + message);
}

}  // namespace engine
