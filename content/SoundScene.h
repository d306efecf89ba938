#pragma once
// The sound controller of the data scene.
#include "engine/core/Scene.h"

namespace content {

/// Adds the root "ControlSound" with its cells "BGM", "SE" and "Voice", one sound per member each.
void AddSoundController(engine::Scene& scene);

}  // namespace content
