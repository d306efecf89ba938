#pragma once
// Tells the material of the object's image the screen's aspect ratio ("_Aspect", width over height).
#include "engine/core/Component.h"

class ScreenAspect : public engine::Component {
 public:
  void Start() override;
};
