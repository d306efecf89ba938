#pragma once
// Pushes a sprite object sideways, once before its first frame, so that one sprite width on either side of
// it stays on screen.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

class ScreenClipping : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> rendererObject;  // none: this component's object

  void ImplovePosition();

  void Start() override { ImplovePosition(); }
};
