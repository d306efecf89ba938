#pragma once
// Developer aids: the debug overlay over any scene, and the animation test bench scene "AnimationTest".
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace content {

/// A canvas above everything, kept across scene loads, with the overlay's labels at the top left.
void AddDebugOverlay(engine::Runtime& runtime);
/// A camera, five spawn points across the screen, and a test bench spawning every join effect, the
/// touch-error mark, the score and combo pop-ups and the play's big message, one a second.
void BuildAnimationTestScene(engine::Scene& scene);

}  // namespace content
