#pragma once
// The sound controller of the data scene.
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace content {

/// Adds the root "ControlSound" with its cells "BGM", "SE" and "Voice", one sound per member each.
void AddSoundController(engine::Scene& scene);
/// Loads every clip of the sound controller now, so that the device decodes them ahead (the first
/// screens' music starts the frame the data scene arrives).
void LoadSoundsAhead(engine::Runtime& rt);

}  // namespace content
