/*
 * Builds the scene of long-lived data: the registry, the settings objects, the four tables, the
 * scene loader, sound, ads and the sushi factory. Each table component is only handed its file's
 * text here and reads it later, so code that loads this scene must let the runtime step before
 * using the rows, as StartLanes does with one frame.
 */
#include "content/Content.h"
#include "content/MapScene.h"
#include "content/SoundScene.h"
#include "content/UnitTemplates.h"
#include "engine/Assets.h"
#include "game/ads/AdsFolder.h"
#include "game/core/GlobalParam.h"
#include "game/core/MultiSceneLoader.h"
#include "game/core/MyDebug.h"
#include "game/core/PlayerMisc.h"
#include "game/data/ComboData.h"
#include "game/data/QuestData.h"
#include "game/data/StageData.h"
#include "game/data/SushiData.h"

namespace content {

// The registry's object comes first, so that it wakes before every manager it gathers.
void BuildDataScene(engine::Scene& scene) {
  scene.CreateRoot("GlobalParam").AddComponent<GlobalParam>();
  scene.CreateRoot("PlayerMisc").AddComponent<PlayerMisc>();
  scene.CreateRoot("MyDebug").AddComponent<MyDebug>();
  scene.CreateRoot("SushiData").AddComponent<SushiData>().fileData = engine::Assets::Text("tables/sushi.csv");
  // Kept in a reference because this component takes two things: the table's text and the map
  // pictures.
  auto& stages = scene.CreateRoot("StageData").AddComponent<StageData>();
  stages.fileData = engine::Assets::Text("tables/stage.csv");
  AddMapPictures(stages);
  scene.CreateRoot("ComboData").AddComponent<ComboData>().fileData = engine::Assets::Text("tables/combo.csv");
  scene.CreateRoot("QuestData").AddComponent<QuestData>().fileData = engine::Assets::Text("tables/quest.csv");
  scene.CreateRoot("MultiSceneLoader").AddComponent<MultiSceneLoader>();
  AddSoundController(scene);
  AdsFolder::Build(scene.CreateRoot("Ads"));
  AddSushiFactory(scene);
}

}  // namespace content
