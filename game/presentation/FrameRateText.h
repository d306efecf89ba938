#pragma once
// A developer's label: the live frame rate as the machine measures it, next to the target frame rate.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

class FrameRateText : public engine::Component {
 public:
  engine::Ref<engine::Text> text;

  void Update() override;
};
