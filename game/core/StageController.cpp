/*
 * Hides a newly created stage scene, carries its root over to the next scene and leaves it with
 * the stage table.
 */
#include "game/core/StageController.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/core/ExtensionGamoeObject.h"
#include "game/core/GlobalParam.h"
#include "game/data/StageData.h"

void StageController::OnCreated() {
  engine::Runtime& rt = Rt();
  const bool ready = GlobalParam::isReady(Rt());
  if (!ready) rt.scenes.LoadScene("Map", engine::LoadMode::Single);
  engine::Scene& scene = ExtensionGamoeObject::GetCurrentScene(Object());
  for (engine::SceneObject* root : scene.RootObjects()) root->SetActive(false);
  rt.scenes.KeepAcrossLoads(Object());
  // When the game's data is not ready, the Map load requested above takes over and nothing is
  // registered.
  if (!ready) return;
  if (StageData* stages = GlobalParam::stageData(Rt())) stages->loadedStageController = this;
}
