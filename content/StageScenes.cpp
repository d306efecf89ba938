/*
 * Builds a stage scene from its stage type, which is stored in the controller and also picks the
 * background picture, so one function serves all stages.
 */
#include "content/StageScenes.h"

#include <string>

#include "content/UiKit.h"
#include "engine/EnumReflect.h"
#include "engine/SpriteRenderer.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/core/StageController.h"

namespace content {
namespace {
// Behind the lanes and everything else on the default sorting layer.
constexpr int kBackgroundOrder = -100;
}  // namespace

void BuildStageScene(engine::Scene& scene, StageDataTypes::StageType stageType) {
  engine::SceneObject& root = scene.CreateRoot("Stage");
  root.AddComponent<StageController>().stageType = stageType;
  engine::SceneObject& background = root.AddChild("Background");
  auto& renderer = background.AddComponent<engine::SpriteRenderer>();
  // The enum member's name completes the picture's name, so each stage type needs a "bg_" sprite
  // named after it, also listed in RegisterScenePictures.
  renderer.sprite =
      SpriteOf(root.Rt(), "bg_" + std::string(engine::Enum<StageDataTypes::StageType>::Name(stageType)));
  renderer.sortingOrder = kBackgroundOrder;
}

}  // namespace content
