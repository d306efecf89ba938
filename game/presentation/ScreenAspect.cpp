/*
 * Reads the screen size once, at start, so a later change of size does not reach the material.
 */
#include "game/presentation/ScreenAspect.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"

void ScreenAspect::Start() {
  auto* image = GetComponent<engine::Image>();
  const engine::Screen& screen = Rt().screen;
  if (!image || screen.height <= 0) return;
  image->InstanceMaterial().SetFloat("_Aspect", float(screen.width) / float(screen.height));
}
