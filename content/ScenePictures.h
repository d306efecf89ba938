#pragma once
// The sprites each scene shows, in order of need, and the scenes it leads to: the renderer prepares them
// ahead (engine::PictureLoader).
#include "engine/core/Runtime.h"

namespace content {

void RegisterScenePictures(engine::Runtime& runtime);

}  // namespace content
