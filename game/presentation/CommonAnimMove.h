#pragma once
// Moves its state machine's UI element (and optionally scales it) from where it stands to the target in
// the float parameters "TargetPX"/"TargetPY" (and "TargetSX"/"TargetSY"), over the state's playing time.
#include <glm/glm.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/StateBehaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"

class CommonAnimMove : public engine::StateBehaviour {
 public:
  // Optional float parameters of the moving graph: the end position and the end size.
  static constexpr const char* kTargetPX = "TargetPX";
  static constexpr const char* kTargetPY = "TargetPY";
  static constexpr const char* kTargetSX = "TargetSX";
  static constexpr const char* kTargetSY = "TargetSY";

  engine::AnimationCurve curve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  /// Fraction of the state's normalised time at which the move is complete.
  float moveEndLength = 1;
  engine::Ref<engine::RectTransform> rectTransform;
  glm::vec2 startPos{0};
  glm::vec2 endPos{0};
  glm::vec3 startSize{0};
  /// Its z is never taken from the machine: a scaled element's z scale moves towards the stored value.
  glm::vec3 endSize{0};
  bool sizeFlag = false;

  void OnStateEnter(engine::StateMachine& machine, const engine::StateInfo& state) override;
  void OnStateUpdate(engine::StateMachine& machine, const engine::StateInfo& state) override;
  void OnStateExit(engine::StateMachine& machine, const engine::StateInfo& state) override;
};
