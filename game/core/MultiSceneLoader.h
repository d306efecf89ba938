#pragma once
// Loads the scenes of a play (a stage scene additively, the main scene as the single scene) in the
// background with their activation held, and releases them together once StartScene() was called and
// every load stands ready.
//
// A hold-load deactivates the loader's object, so it waits (whatever the loads' progress) until
// StartScene() activates it again. Loads added meanwhile join the same release.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

class MultiSceneLoader : public engine::Component {
 public:
  /// The progress at which a held load has loaded and waits for its activation.
  static constexpr float kReadyProgress = 0.9f;

  /// Held loads not yet released, by scene name.
  std::map<std::string, std::shared_ptr<engine::AsyncLoad>> asyncArray;

  /// A stage scene (its name contains "Stage", in that letter case) additively, then `mainName` as the
  /// single scene; any other scene alone as the single scene, without `mainName`.
  void StartLoadingMap(const std::string& mainName, const std::string& stageName);
  void AddSingle(const std::string& name);
  void AddAdditive(const std::string& name);
  /// Lets the loader release its loads from the next frame on, and removes the boot's logo if it is left.
  void StartScene();
  /// Allows every held load to activate and forgets them.
  void ActivateAllLoadingScene();

  static bool IsStageScene(const std::string& name);

  void Update() override;

 private:
  void HoldLoad(const std::string& name, engine::LoadMode mode);
};
