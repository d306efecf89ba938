#pragma once
// Pictures to look at: when SUSHI_SHOTS names a folder, a test writes the screen there as it draws it now.
#include <cstdlib>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"

namespace test_support {

inline void SaveShot(engine::Runtime& rt, const std::string& name) {
  const char* folder = std::getenv("SUSHI_SHOTS");
  if (!folder || !*folder) return;
  engine::Renderer& renderer = rt.Service<engine::Renderer>();
  const bool attached = renderer.IsAttached();
  if (!attached && !renderer.UseOffscreen()) return;
  renderer.SaveScreenshot(std::string(folder) + "/" + name + ".png");
  // Frames after the picture go undrawn again, as they did before it.
  if (!attached) renderer.Detach();
}

}  // namespace test_support
