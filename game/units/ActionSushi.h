#pragma once
// A sushi piece: its picture hops gently, and its shadow goes once the unit is in play.
#include <glm/glm.hpp>

#include "game/units/ActionBase.h"

class ActionSushi : public ActionBase {
 public:
  static constexpr const char* kShadowName = "shadow_sushi";

  /// Rest local position of the picture's object.
  glm::vec3 basePoint{0};
  float timer = 0;

  void Start() override;
  void Update() override;
  /// Either call removes the shadow child for good.
  void SetShadow(bool flag) override;
  /// Whether any direct child's sprite renderer is seen by a camera.
  bool IsVisibleAll() override;
};
