#pragma once
// The main camera's shake: its own "Shake" animation drives `shakeValue`, scaled by a strength that grows
// with the pieces of the join that asked for it.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

class AnimCamera : public engine::Component {
 public:
  /// The camera graph's trigger of a shake.
  static constexpr const char* kShake = "Shake";

  static constexpr float kPowerPerPiece = 0.02f;

  /// Written by the camera's shake animation.
  float shakeValue = 0;
  float powerMin = 0;
  float powerMax = 0.05f;
  float power = 0;
  /// The resting position, taken before the first frame.
  glm::vec3 orgPos{0};

  /// Strength from the piece count, bounded by powerMin and powerMax; starts the "Shake" animation.
  void SetShake(int n);

  void Start() override;
  void Update() override;
};
