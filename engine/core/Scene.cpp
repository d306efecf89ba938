/*
 * Keeps the set of loaded scenes, brings them up and down, and moves objects between them. Plain
 * and asynchronous requests are only queued; ProcessLoads takes them up in the order unloads,
 * plain loads, asynchronous loads. Loads end in Activate, which runs the builder while the scene
 * is not yet live, then switches the roots on and runs the hooks. The immediate variants do the
 * same work at once, but fall back on the queues during a frame walk. active_ owns nothing, so
 * unloading has to re-point it.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {

Scene::Scene(Runtime& runtime, std::string name)
    : Tracked(runtime.Slots()), runtime_(runtime), name_(std::move(name)) {}

Scene::~Scene() { roots_.clear(); }

int Scene::LoadIndex() const {
  auto& loaded = runtime_.scenes.loaded_;
  for (std::size_t i = 0; i < loaded.size(); ++i)
    if (loaded[i].get() == this) return static_cast<int>(i);
  return -1;
}

std::vector<SceneObject*> Scene::RootObjects() const {
  std::vector<SceneObject*> out;
  for (auto& r : roots_)
    if (!r->pendingDestroy_) out.push_back(r.get());
  return out;
}

SceneObject& Scene::CreateRoot(std::string name) {
  auto obj = std::make_unique<SceneObject>(runtime_, std::move(name));
  SceneObject& ref = *obj;
  obj->scene_ = this;
  roots_.push_back(std::move(obj));
  runtime_.TreeChanged();
  std::vector<SceneObject*> changed;
  // While a builder runs, live_ is still false, so nothing changes here and the root waits for
  // Activate. In a live scene the root turns active at once.
  ref.PropagateActive(live_, changed);
  runtime_.RunActivationHooks(changed);
  return ref;
}

SceneManager::SceneManager(Runtime& runtime) : runtime_(runtime) {
  // Held apart from loaded_, so UnloadAll and the searches by index or name pass it by.
  persistent_ = std::make_unique<Scene>(runtime, "DontDestroyOnLoad");
  persistent_->loaded_ = true;
  persistent_->live_ = true;
  // An empty first scene, so that objects made before any load have a home.
  auto first = std::make_unique<Scene>(runtime, "Untitled");
  first->loaded_ = true;
  first->live_ = true;
  active_ = first.get();
  loaded_.push_back(std::move(first));
}

SceneManager::~SceneManager() = default;

void SceneManager::Register(const std::string& name, Builder builder) {
  builders_[name] = std::move(builder);
}

// The name is looked up only in Activate, so an unknown one is logged when the request is taken
// up, not here.
void SceneManager::LoadScene(const std::string& name, LoadMode mode) { requests_.emplace_back(name, mode); }

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(const std::string& name, LoadMode mode) {
  auto op = std::make_shared<AsyncLoad>(name, mode);
  async_.push_back(op);
  return op;
}

Scene* SceneManager::LoadImmediately(const std::string& name, LoadMode mode) {
  ENGINE_CHECK(!runtime_.InFrameWalk(),
               "SceneManager::LoadImmediately(\"" + name +
                   "\") frees and builds objects at once, which the frame's hooks must not do; use "
                   "LoadScene (it takes effect at this frame's scene step) or LoadSceneAsync");
  if (runtime_.InFrameWalk()) {
    LoadScene(name, mode);
    return nullptr;
  }
  Runtime::FrameWalk walk(runtime_);
  return Activate(name, mode);
}

void SceneManager::UnloadScene(Scene& scene) { unloadRequests_.emplace_back(&scene); }

Scene* SceneManager::GetSceneAt(int index) const {
  return index >= 0 && index < SceneCount() ? loaded_[index].get() : nullptr;
}

// When several loaded scenes share a name, the one loaded first is returned.
Scene* SceneManager::GetSceneByName(const std::string& name) const {
  for (auto& s : loaded_)
    if (s->name_ == name) return s.get();
  return nullptr;
}

Scene* SceneManager::ActiveScene() const { return active_; }

// The whole tree moves, not just the object: everything under the same root is kept with it.
void SceneManager::KeepAcrossLoads(SceneObject& object) {
  SceneObject& root = object.Root();
  if (root.scene_ == persistent_.get()) return;
  MoveObjectToScene(root, *persistent_);
}

void SceneManager::MoveObjectToScene(SceneObject& object, Scene& scene) {
  // A child first becomes a root of its own scene with its world pose kept, so from here on scene_
  // is set and can be compared.
  if (object.parent_) object.SetParent(nullptr, true);
  if (object.scene_ == &scene) return;
  std::unique_ptr<SceneObject> self = object.DetachFromOwner();
  object.scene_ = &scene;
  scene.roots_.push_back(std::move(self));
  runtime_.TreeChanged();
  std::vector<SceneObject*> changed;
  // Collects objects only if liveness differs: between two live scenes the list stays empty.
  object.PropagateActive(scene.live_, changed);
  runtime_.RunActivationHooks(changed);
}

void SceneManager::Unload(Scene& scene) {
  ENGINE_CHECK(!runtime_.InFrameWalk(),
               "SceneManager::Unload(\"" + scene.Name() +
                   "\") frees its objects at once, which the frame's hooks must not do; use UnloadScene (it "
                   "takes effect at this frame's scene step)");
  if (runtime_.InFrameWalk()) {
    UnloadScene(scene);
    return;
  }
  Runtime::FrameWalk walk(runtime_);
  UnloadNow(scene);
}

void SceneManager::UnloadNow(Scene& scene) {
  auto it = std::find_if(loaded_.begin(), loaded_.end(), [&](auto& s) { return s.get() == &scene; });
  if (it == loaded_.end()) return;
  // Taken off the list before the teardown, so code run from there no longer finds the scene by
  // index or name. The local owner keeps it alive until this function returns, and its objects are
  // freed then.
  std::unique_ptr<Scene> owned = std::move(*it);
  loaded_.erase(it);
  runtime_.TreeChanged();
  // With A and B loaded and A active, unloading A makes B active.
  if (active_ == &scene) active_ = loaded_.empty() ? nullptr : loaded_.front().get();
  for (auto& root : owned->roots_) runtime_.Teardown(*root);
  owned->loaded_ = false;
  owned->live_ = false;
}

void SceneManager::UnloadAll() {
  while (!loaded_.empty()) UnloadNow(*loaded_.back());
  // Needed when active_ pointed to a scene outside loaded_, which UnloadNow does not re-point.
  active_ = nullptr;
}

Scene* SceneManager::Activate(const std::string& name, LoadMode mode) {
  auto builder = builders_.find(name);
  // Tested before anything is unloaded, so a single load of an unknown name leaves the current
  // scenes standing.
  if (builder == builders_.end()) {
    Log::Error("Scene \"" + name + "\" cannot be loaded: no scene has that name");
    return nullptr;
  }
  if (onActivating) onActivating(name);
  if (mode == LoadMode::Single) UnloadAll();
  auto owned = std::make_unique<Scene>(runtime_, name);
  Scene* scene = owned.get();
  scene->loaded_ = true;
  loaded_.push_back(std::move(owned));
  runtime_.TreeChanged();
  // An additive load becomes the active scene only when there is none.
  if (mode == LoadMode::Single || !active_) active_ = scene;
  builder->second(*scene);
  // Every root is active first, then the hooks run in tree order, so a hook that re-parents a root of
  // this scene does not wake it early.
  scene->live_ = true;
  std::vector<SceneObject*> changed;
  for (SceneObject* root : scene->RootObjects()) root->PropagateActive(true, changed);
  runtime_.RunActivationHooks(changed);
  return scene;
}

bool SceneManager::ProcessLoads() {
  // The list is moved out before the walk, so a request made by a teardown cannot grow the vector
  // under the loop; it waits for the next call. Load requests are moved out only after the
  // unloads, so one made during a teardown is still taken up in this call.
  auto unloads = std::move(unloadRequests_);
  unloadRequests_.clear();
  for (auto& ref : unloads)
    if (Scene* scene = ref.Get()) UnloadNow(*scene);
  auto requests = std::move(requests_);
  requests_.clear();
  bool activated = !requests.empty();
  for (auto& [name, mode] : requests) Activate(name, mode);
  for (auto& op : async_)
    if (op->progress_ < 0.9f) op->progress_ = std::min(0.9f, op->progress_ + 0.45f);
  // Activation keeps request order: a held load also holds back the ones after it.
  while (!async_.empty() && async_.front()->progress_ >= 0.9f && async_.front()->allowSceneActivation) {
    // Our own reference keeps the load alive once it leaves the queue. It leaves before Activate
    // runs, since a hook may append to async_.
    auto op = async_.front();
    async_.erase(async_.begin());
    Activate(op->sceneName_, op->mode_);
    op->progress_ = 1;
    // Set even if Activate found no such scene: done means taken up, not succeeded.
    op->done_ = true;
    activated = true;
  }
  return activated;
}

// Lists asynchronous loads only; plain requests still in the queue are not named.
std::vector<std::string> SceneManager::PendingNames() const {
  std::vector<std::string> out;
  for (auto& op : async_) out.push_back(op->sceneName_);
  return out;
}

}  // namespace engine
