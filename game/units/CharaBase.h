#pragma once
// Base of everything the player can pick up and drag: whether it is held, and the touch operations
// that the next lane calls with world points.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

class CharaBase : public engine::Component {
 public:
  bool tapNow = false;

  void Start() override {}
  void Update() override {}
  virtual void TapAction(glm::vec2 tapPoint);
  virtual void DragAction(glm::vec2 tapPoint);
  virtual void TapEndAction(glm::vec2 tapPoint);

  bool IsTapNow() const { return tapNow; }
};
