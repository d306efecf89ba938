#pragma once
// The debug overlay: memory use, running time and screen size, on the labels that are set.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

class ControlUI : public engine::Component {
 public:
  engine::Ref<engine::Text> text1;
  engine::Ref<engine::Text> text2;
  engine::Ref<engine::Text> text3;
  engine::Ref<engine::Text> text4;  // looked up, never written

  void Update() override;
};
