#pragma once
// The scene "Get": the unlock presentation laid over the play when its quest is complete.
#include "engine/anim/StateGraph.h"
#include "engine/core/Scene.h"

namespace content {

void BuildGetScene(engine::Scene& scene);
/// The reveal: the presented object springs up while the flash blooms, then the flash breathes.
engine::StateGraphRef GetRevealGraph();

}  // namespace content
