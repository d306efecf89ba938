#pragma once
// The boot scene "Boot": the logo, the loads of the data scene and the map, and the logo's fade-out.
#include "engine/core/Scene.h"

namespace content {

/// Roots: "Main Camera", "Logo" (sprite and its animation player), "Canvas" with the read-out label
/// "DebugText", "LogoAnim", and "LogoFadeout" with its render camera and its inactive fade image.
void BuildBootScene(engine::Scene& scene);

}  // namespace content
