/*
 * Collects held scene loads by name and releases them as one batch. Each hold switches the
 * loader's object off, which stops Update; StartScene switches it on again, and Update then polls
 * until every load is ready. Call StartScene after the last hold of a batch, since a later hold
 * stops the polling again.
 */
#include "game/core/MultiSceneLoader.h"

#include <algorithm>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/core/GlobalParam.h"
#include "game/core/LogoAnim.h"

MultiSceneLoader* GlobalParam::multiSceneLoader(engine::Runtime& runtime) {
  return Lookup<MultiSceneLoader>(runtime, ObjectType::MultiSceneLoader);
}

bool MultiSceneLoader::IsStageScene(const std::string& name) {
  return name.find("Stage") != std::string::npos;
}

void MultiSceneLoader::StartLoadingMap(const std::string& mainName, const std::string& stageName) {
  if (IsStageScene(stageName)) {
    // The stage is requested first, so it also activates before the main scene.
    HoldLoad(stageName, engine::LoadMode::Additive);
    HoldLoad(mainName, engine::LoadMode::Single);
  } else {
    HoldLoad(stageName, engine::LoadMode::Single);
  }
}

void MultiSceneLoader::AddSingle(const std::string& name) { HoldLoad(name, engine::LoadMode::Single); }

void MultiSceneLoader::AddAdditive(const std::string& name) { HoldLoad(name, engine::LoadMode::Additive); }

void MultiSceneLoader::HoldLoad(const std::string& name, engine::LoadMode mode) {
  // A scene already held keeps its load: a second held load of it would never be released, and as the
  // engine activates loads in request order it would hold back every later load for good.
  if (!asyncArray.count(name)) {
    auto load = Rt().scenes.LoadSceneAsync(name, mode);
    load->allowSceneActivation = false;
    asyncArray[name] = std::move(load);
  }
  // Runs for a name already held as well, so a repeated request also waits for StartScene().
  Object().SetActive(false);
}

void MultiSceneLoader::StartScene() {
  Object().SetActive(true);
  engine::SceneManager& scenes = Rt().scenes;
  // The persistent scene is searched as well, in case a logo was kept across loads.
  std::vector<engine::Scene*> all{&scenes.PersistentScene()};
  for (int i = 0; i < scenes.SceneCount(); ++i) all.push_back(scenes.GetSceneAt(i));
  for (engine::Scene* scene : all)
    for (engine::SceneObject* root : scene->RootObjects())
      for (LogoAnim* logo : root->GetComponentsInChildren<LogoAnim>(true)) Rt().Destroy(&logo->Object());
}

void MultiSceneLoader::ActivateAllLoadingScene() {
  for (auto& [name, load] : asyncArray) load->allowSceneActivation = true;
  // Forgetting the loads lets the same scene names be held again later.
  asyncArray.clear();
}

void MultiSceneLoader::Update() {
  if (asyncArray.empty()) return;
  // The slowest load decides: with progress 0.9 and 0.5 nothing is released yet.
  bool ready = std::all_of(asyncArray.begin(), asyncArray.end(),
                           [](const auto& entry) { return entry.second->Progress() >= kReadyProgress; });
  if (ready) ActivateAllLoadingScene();
}
