#pragma once
// The stage scenes "Stage01", "Stage02" and "Stage03": one root "Stage" with the stage controller and,
// below it, the stage's background art.
#include "engine/core/Scene.h"
#include "game/data/StageDataTypes.h"

namespace content {

void BuildStageScene(engine::Scene& scene, StageDataTypes::StageType stageType);

}  // namespace content
