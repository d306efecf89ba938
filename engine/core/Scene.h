#pragma once
// Scenes: builders registered by name, the loaded scenes, plain and asynchronous loads.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {

class Runtime;
class SceneObject;

enum class LoadMode { Single, Additive };

class Scene : public Tracked {
 public:
  Scene(Runtime& runtime, std::string name);
  ~Scene() override;

  Runtime& Rt() const { return runtime_; }
  const std::string& Name() const { return name_; }
  /// Position among the loaded scenes (0 first); -1 for the persistent scene or an unloaded one.
  int LoadIndex() const;
  bool IsLoaded() const { return loaded_; }
  /// Root objects in order; objects whose destruction is pending are left out.
  std::vector<SceneObject*> RootObjects() const;
  /// Creates a root object (used by scene builders).
  SceneObject& CreateRoot(std::string name);

 private:
  friend class SceneObject;
  friend class SceneManager;
  friend class Runtime;

  Runtime& runtime_;
  std::string name_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  bool loaded_ = false;
  bool live_ = false;  // its roots are active in the hierarchy
};

/// One asynchronous load; progress stops at 0.9 until activation is allowed.
class AsyncLoad {
 public:
  AsyncLoad(std::string sceneName, LoadMode mode) : sceneName_(std::move(sceneName)), mode_(mode) {}

  const std::string& SceneName() const { return sceneName_; }
  LoadMode Mode() const { return mode_; }
  float Progress() const { return progress_; }
  bool IsDone() const { return done_; }
  bool allowSceneActivation = true;

 private:
  friend class SceneManager;
  std::string sceneName_;
  LoadMode mode_;
  float progress_ = 0;
  bool done_ = false;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;
  explicit SceneManager(Runtime& runtime);
  ~SceneManager();

  void Register(const std::string& name, Builder builder);
  bool Has(const std::string& name) const { return builders_.count(name) > 0; }

  /// Plain request: takes effect at this frame's scene-activation step (the caller's scene runs on until
  /// then).
  void LoadScene(const std::string& name, LoadMode mode = LoadMode::Single);
  /// Background load; it reaches 0.9 within two frames, then activates once allowed, in request order.
  std::shared_ptr<AsyncLoad> LoadSceneAsync(const std::string& name, LoadMode mode = LoadMode::Single);
  /// Loads and activates at once, outside the frame (start-up and tests). Locked while the frame's hooks run
  /// (a misuse: use LoadScene or LoadSceneAsync there).
  Scene* LoadImmediately(const std::string& name, LoadMode mode = LoadMode::Single);
  /// Plain request: the scene is unloaded at this frame's scene-activation step, before the load requests.
  void UnloadScene(Scene& scene);
  /// Unloads and frees the scene's objects at once, outside the frame. Locked while the frame's hooks run
  /// (a misuse: use UnloadScene there).
  void Unload(Scene& scene);

  int SceneCount() const { return static_cast<int>(loaded_.size()); }
  Scene* GetSceneAt(int index) const;
  Scene* GetSceneByName(const std::string& name) const;
  Scene* ActiveScene() const;
  void SetActiveScene(Scene& scene) { active_ = &scene; }
  /// Where kept objects live; not one of the loaded scenes.
  Scene& PersistentScene() { return *persistent_; }
  /// Keeps the object's root across scene loads.
  void KeepAcrossLoads(SceneObject& object);
  /// Makes a root object a root of another scene.
  void MoveObjectToScene(SceneObject& object, Scene& scene);

  /// The frame's scene-activation step: plain unload and load requests, then asynchronous progress and
  /// activation. Returns whether any load was taken up.
  bool ProcessLoads();
  std::vector<std::string> PendingNames() const;
  /// Called as a scene begins to activate, before a single load unloads the others: the state the scene
  /// starts from is still whole then (a recorder marks a play's start there).
  std::function<void(const std::string& name)> onActivating;

 private:
  friend class Scene;
  friend class Runtime;
  Scene* Activate(const std::string& name, LoadMode mode);
  void UnloadNow(Scene& scene);
  void UnloadAll();

  Runtime& runtime_;
  std::map<std::string, Builder> builders_;
  std::vector<std::unique_ptr<Scene>> loaded_;
  std::unique_ptr<Scene> persistent_;
  Scene* active_ = nullptr;
  std::vector<std::pair<std::string, LoadMode>> requests_;
  std::vector<Ref<Scene>> unloadRequests_;
  std::vector<std::shared_ptr<AsyncLoad>> async_;
};

}  // namespace engine
