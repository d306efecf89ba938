#pragma once
// A breathing pulse of the local scale (wider while flatter, then the other way), optionally dying out,
// with an optional horizontal scroll of the sprite's texture inside its region.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

class ScaleLoop : public engine::Component {
 public:
  /// Texels kept between the scroll range and the edges of the sprite's region.
  static constexpr float kScrollInsetTexels = 3;

  float startTimerOffset = 0;  // seconds
  float maxTimer = 1;          // period, seconds
  float longPressSpeedScale = 3;
  float offsetScaleX = 0.1f;
  float offsetScaleY = -0.1f;
  float scrollSpeedX = 0;  // 0: no scrolling
  float dampingTime = 0;   // above 0: the pulse dies out over this many seconds
  float timer = 0;
  glm::vec3 orgScale{1};
  bool tapping = false;

  void OnCreated() override;
  void Start() override;
  void Update() override;
};
