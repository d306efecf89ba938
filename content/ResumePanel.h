#pragma once
// The "WELCOME BACK!" panel that frames the rectangle banner when the game comes back to the front.
#include "engine/core/Scene.h"
#include "game/ads/AdsResume.h"

namespace content {

/// The panel on a canvas of its own over the scene's others, so that it also covers an open dialog.
/// `existBottom` says whether the scene shows a bottom banner under it.
AdsResume& AddResumePanel(engine::Scene& scene, bool existBottom);

}  // namespace content
