#include "content/Content.h"

#include <cstdlib>

#include "content/BootScene.h"
#include "content/CollectionScene.h"
#include "content/GameMainScene.h"
#include "content/GetScene.h"
#include "content/MapScene.h"
#include "content/StageScenes.h"
#include "engine/Assets.h"
#include "game/data/StageDataTypes.h"

namespace content {

std::string AssetFolder() {
  if (const char* env = std::getenv("SUSHI_ASSETS"); env && *env) return env;
  return SUSHI_ASSET_DIR;
}

void RegisterContent(engine::Runtime& runtime) {
  engine::Assets::SetRoot(AssetFolder());
  runtime.scenes.Register("Data", BuildDataScene);
  runtime.scenes.Register("Boot", BuildBootScene);
  runtime.scenes.Register("Get", BuildGetScene);
  using Stage = StageDataTypes::StageType;
  runtime.scenes.Register("Stage01", [](engine::Scene& s) { BuildStageScene(s, Stage::Tsukiji); });
  runtime.scenes.Register("Stage02", [](engine::Scene& s) { BuildStageScene(s, Stage::Hokkaido); });
  runtime.scenes.Register("Stage03", [](engine::Scene& s) { BuildStageScene(s, Stage::Okinawa); });
  runtime.scenes.Register("UnitGallery", BuildUnitGallery);
  runtime.scenes.Register("Map", BuildMapScene);
  runtime.scenes.Register("Collection", BuildCollectionScene);
  runtime.scenes.Register("Demo", BuildDemoScene);
  runtime.scenes.Register("GameMain", BuildGameMainScene);
}

}  // namespace content
