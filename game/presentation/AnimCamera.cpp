/*
 * Adds the animated shakeValue, times power, to the resting height taken in Start; x and z are
 * rewritten unchanged.
 */
#include "game/presentation/AnimCamera.h"

#include <algorithm>

#include "engine/anim/StateMachine.h"
#include "engine/core/SceneObject.h"

void AnimCamera::Start() { orgPos = GetTransform().Position(); }

void AnimCamera::Update() { GetTransform().SetPosition({orgPos.x, orgPos.y + shakeValue * power, orgPos.z}); }

void AnimCamera::SetShake(int n) {
  // With the default bounds, 2 pieces give 0.04 and 3 are capped at 0.05.
  power = std::max(powerMin, std::min(powerMax, static_cast<float>(n) * kPowerPerPiece));
  if (auto* machine = GetComponent<engine::StateMachine>()) machine->SetTrigger(kShake);
}
