#pragma once
// Keeps a UI panel inside the screen's safe area: its anchors follow the safe area whenever it changes
// (only the horizontal ones with ignoreBottom).
#include "engine/Screen.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class RectTransform;
}

class SetCanvasBounds : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> panel;
  bool ignoreBottom = false;
  engine::Rect lastSafeArea{0, 0, 0, 0};

  void ApplySafeArea(engine::Rect area);

  void Start() override;
  void Update() override;
};
