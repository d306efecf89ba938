/*
 * Takes start and target once on entry, interpolates between them on each update and sets the
 * exact target on exit. The element found on entry is shared by all three steps; without one, none
 * of them moves or scales anything.
 */
#include "game/presentation/CommonAnimMove.h"

#include <limits>

#include "engine/anim/StateMachine.h"
#include "engine/core/SceneObject.h"

void CommonAnimMove::OnStateEnter(engine::StateMachine& machine, const engine::StateInfo&) {
  rectTransform = machine.Object().GetComponent<engine::RectTransform>();
  engine::RectTransform* rect = rectTransform.Get();
  if (!rect) return;
  startPos = rect->AnchoredPosition();
  // Both parameters must exist; with only one of them the target is the anchored origin.
  if (machine.HasParameter(kTargetPX) && machine.HasParameter(kTargetPY))
    endPos = {machine.GetFloat(kTargetPX), machine.GetFloat(kTargetPY)};
  else
    endPos = glm::vec2(0);
  startSize = machine.GetTransform().LocalScale();
  sizeFlag = machine.HasParameter(kTargetSX) && machine.HasParameter(kTargetSY);
  if (sizeFlag) {
    endSize.x = machine.GetFloat(kTargetSX);
    endSize.y = machine.GetFloat(kTargetSY);
  }
}

void CommonAnimMove::OnStateUpdate(engine::StateMachine& machine, const engine::StateInfo& state) {
  engine::RectTransform* rect = rectTransform.Get();
  if (!rect) return;
  // A move that ends at time 0 is complete at once.
  float at =
      moveEndLength > 0 ? state.normalizedTime / moveEndLength : std::numeric_limits<float>::infinity();
  float t = curve.Evaluate(at);
  // The clamp also cuts off a curve's overshoot. With a moveEndLength of 0.5, normalised time 0.25
  // is read at 0.5 on the curve, which the linear default turns into half the way.
  t = t > 0 ? (t < 1 ? t : 1.0f) : 0.0f;  // also turns NaN into 0
  rect->SetAnchoredPosition(startPos + (endPos - startPos) * t);
  if (sizeFlag) machine.GetTransform().SetLocalScale(startSize + (endSize - startSize) * t);
}

void CommonAnimMove::OnStateExit(engine::StateMachine& machine, const engine::StateInfo&) {
  engine::RectTransform* rect = rectTransform.Get();
  if (!rect) return;
  rect->SetAnchoredPosition(endPos);
  if (sizeFlag) machine.GetTransform().SetLocalScale(endSize);
}
