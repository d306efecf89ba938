#pragma once
// The runtime owns the object tree, the scenes and the services, and steps frames.
//
// One frame, in this order:
//  1. time: deltaTime = unscaled frame time x timeScale;
//  2. input systems;
//  3. per-frame hooks: Start for components not yet started, then Update, then LateUpdate, each pass in
//     the order the components were created (see Component.h); components created during Update or
//     LateUpdate get their Start in the next frame;
//  4. state-machine systems;
//  5. body systems (kinematic movement);
//  6. deferred destruction: delays count down on scaled time; every object or component whose destruction
//     is due runs OnDisabled then OnDestroyed and is freed;
//  7. scene activation: plain unload requests, plain load requests, then asynchronous loads; then Start
//     for the components that activation made, so that a scene's first drawn frame shows it started;
//  8. rendering systems.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/Application.h"
#include "engine/PrefStore.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"

namespace engine {

enum class FramePhase { Input, StateMachines, Bodies, Render };

/// Engine subsystems that need a step of the frame (input, state machines, bodies, rendering).
class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  virtual void Step(Runtime& runtime) = 0;
};

/// One context: the object tree, the scenes, the handle slots, the cameras and every service belong to one
/// runtime, which nothing reaches through a global. Components reach theirs through Rt(). Runtimes are
/// independent: several may live side by side, each used from one thread at a time.
class Runtime {
  // First, so that it outlives every scene, object and component.
  SlotTable slots_;

 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  Time time;
  Random random;
  Application app;
  Screen screen;
  SceneManager scenes{*this};

  SlotTable& Slots() { return slots_; }
  /// Changes whenever the tree may draw differently in structure: an object or component made, destroyed,
  /// moved, reordered, or becoming live or not (in any scene, or a scene loaded or unloaded). What walks
  /// the whole tree every frame keeps its findings while it stays the same.
  std::uint64_t TreeVersion() const { return treeVersion_; }
  PrefStore& Prefs() { return *prefs_; }
  void SetPrefStore(std::unique_ptr<PrefStore> store) { prefs_ = std::move(store); }

  /// A service of type S (constructed from this runtime on first use, destroyed with it, last first).
  template <class S>
  S& Service() {
    if (void* found = LookUpService(typeid(S))) return *static_cast<S*>(found);
    auto owned = std::make_shared<S>(*this);
    S& ref = *owned;
    services_[typeid(S)] = owned;
    serviceOrder_.push_back(owned);
    return ref;
  }
  template <class S>
  S* FindService() {
    return static_cast<S*>(LookUpService(typeid(S)));
  }
  void AddSystem(FramePhase phase, FrameSystem& system);
  void RemoveSystem(FrameSystem& system);

  /// A new, empty, active object: under `parent`, or a root of the active scene.
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  /// Copies a template into the active scene (or under `parent`, keeping the given world pose).
  SceneObject& Instantiate(const Template& source, glm::vec3 position = glm::vec3(0),
                           glm::quat rotation = glm::quat(1, 0, 0, 0), SceneObject* parent = nullptr);
  SceneObject& Instantiate(const Template& source, SceneObject* parent);
  /// Destruction takes effect at the end of the frame; with a delay, that many seconds of scaled time later.
  /// From the moment it is due, the object is left out of searches and child counts.
  void Destroy(SceneObject* object, float delay = 0);
  void Destroy(Component* component);
  /// First active object with this name among the loaded scenes and the kept objects.
  SceneObject* Find(std::string_view name);

  /// One frame of `unscaledDelta` seconds (see the order above).
  void Step(float unscaledDelta);
  /// Runs OnApplicationPause on every live component.
  void NotifyApplicationPause(bool paused);
  /// Calls `fn` inside the hook guard: an exception is logged once with object, component and hook.
  template <class Fn>
  void Guard(Component* component, const char* hook, Fn&& fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      ReportHookError(component, hook, e.what());
    } catch (...) {
      ReportHookError(component, hook, "unknown exception");
    }
  }
  void ReportHookError(Component* component, const char* hook, const char* message);

  /// Scene objects that exist (for counters and benchmarks).
  std::size_t LiveObjectCount() const { return liveObjects_; }

  /// True while a frame or an immediate load or unload runs hooks; calls that free objects at once are
  /// locked then (ENGINE_CHECK names the deferred call to use).
  bool InFrameWalk() const { return frameWalk_ > 0; }
  struct FrameWalk {
    explicit FrameWalk(Runtime& runtime) : runtime_(runtime) { ++runtime_.frameWalk_; }
    ~FrameWalk() { --runtime_.frameWalk_; }
    FrameWalk(const FrameWalk&) = delete;
    FrameWalk& operator=(const FrameWalk&) = delete;

   private:
    Runtime& runtime_;
  };

 private:
  friend class SceneObject;
  friend class Component;
  friend class SceneManager;
  friend class Scene;

  void Register(Component& c);
  void Unregister(Component& c);
  void TreeChanged() { ++treeVersion_; }
  /// After a component became live or stopped being, or started: whether the frame's passes call it, and
  /// whether it waits for its Start.
  void LiveChanged(Component& c);
  void RefreshRuns(Component& c);
  /// Runs OnCreated/OnEnabled (or OnDisabled) on the objects whose activity changed, in order.
  void RunActivationHooks(const std::vector<SceneObject*>& changed);
  /// Starts the queued components from `from` on (earlier ones wait for the next frame).
  void RunStarts(std::size_t from = 0);
  void ProcessDestruction();
  /// Tears down a subtree now: OnDisabled, then OnDestroyed, children after their parent.
  void Teardown(SceneObject& object);
  std::unique_ptr<SceneObject> NewDetached(std::string name);

  std::unique_ptr<PrefStore> prefs_;
  void* LookUpService(const std::type_info& type);

  std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
  // By the address of the type's info, which hashes without reading the type's name (as a type_index
  // does); filled from services_ on first use and emptied of each service as it goes.
  std::unordered_map<const std::type_info*, void*> servicesByInfo_;
  std::vector<std::shared_ptr<void>> serviceOrder_;
  std::vector<std::pair<FramePhase, FrameSystem*>> systems_;
  // A per-frame pass's components in the order they were created, and beside them whether each runs now
  // (live and started): a pass reads those flags, a few lines, and then only the components it calls, so
  // that one waiting on an inactive object costs a frame nothing.
  struct HookList {
    std::vector<Component*> components;
    std::vector<std::uint8_t> runs;
    int Add(Component* c);
    /// Empties the component's place, if it has one, and forgets it; whether there was one.
    bool Drop(int& index);
    /// Closes the holes, telling each component its new place.
    void Compact(int Component::*index);
  };
  // Awoken components; the Update and LateUpdate lists drop those whose hook is the base's empty one.
  std::vector<Component*> all_;
  HookList updates_;
  HookList lates_;
  // Live components that have not started, in the order they became live.
  std::vector<Component*> startQueue_;
  std::size_t dispatchHoles_ = 0;  // emptied places in all_, updates_ and lates_
  struct Delayed {
    Ref<SceneObject> object;
    double due;
  };
  std::vector<Delayed> delayed_;
  std::vector<Ref<SceneObject>> dueObjects_;
  std::vector<Ref<Component>> dueComponents_;
  // Working lists of ProcessDestruction.
  std::vector<SceneObject*> dueNow_;
  std::vector<Ref<Component>> destroyingComponents_;
  std::vector<Ref<SceneObject>> destroyingObjects_;
  std::size_t liveObjects_ = 0;
  int frameWalk_ = 0;
  std::uint64_t treeVersion_ = 0;
};

}  // namespace engine
