#include "content/Content.h"

#include <cstdlib>

#include "content/BootScene.h"
#include "content/CollectionScene.h"
#include "content/DebugScenes.h"
#include "content/GameMainScene.h"
#include "content/GetScene.h"
#include "content/LaneTemplates.h"
#include "content/MapScene.h"
#include "content/StageScenes.h"
#include "content/UnitTemplates.h"
#include "engine/Assets.h"
#include "game/data/StageDataTypes.h"

namespace content {

namespace {

using Stage = StageDataTypes::StageType;
constexpr std::pair<const char*, Stage> kStageScenes[] = {
    {"Stage01", Stage::Tsukiji}, {"Stage02", Stage::Hokkaido}, {"Stage03", Stage::Okinawa}};

}  // namespace

std::string AssetFolder() {
  if (const char* env = std::getenv("SUSHI_ASSETS"); env && *env) return env;
  return SUSHI_ASSET_DIR;
}

void RegisterContent(engine::Runtime& runtime) {
  engine::Assets::SetRoot(AssetFolder());
  runtime.scenes.Register("Data", BuildDataScene);
  runtime.scenes.Register("Boot", BuildBootScene);
  runtime.scenes.Register("Get", BuildGetScene);
  for (const auto& scene : kStageScenes) {
    const Stage stage = scene.second;
    runtime.scenes.Register(scene.first, [stage](engine::Scene& s) { BuildStageScene(s, stage); });
  }
  runtime.scenes.Register("UnitGallery", BuildUnitGallery);
  runtime.scenes.Register("Map", BuildMapScene);
  runtime.scenes.Register("Collection", BuildCollectionScene);
  runtime.scenes.Register("Demo", BuildDemoScene);
  runtime.scenes.Register("GameMain", BuildGameMainScene);
  runtime.scenes.Register("AnimationTest", BuildAnimationTestScene);
}

DataCheck::Content TableContent() {
  DataCheck::Content facts;
  facts.pictureCount = SushiPictureCount;
  facts.stageOfScene = [](const std::string& scene) -> std::optional<Stage> {
    for (const auto& [name, stage] : kStageScenes)
      if (scene == name) return stage;
    return std::nullopt;
  };
  facts.appendDisplay = kDisplayLength;
  return facts;
}

}  // namespace content
