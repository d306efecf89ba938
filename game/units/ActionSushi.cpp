/*
 * Moves only the picture's object, as an offset from the rest position stored in Start, so hops
 * never accumulate into drift and the unit's own position is untouched.
 */
#include "game/units/ActionSushi.h"

#include <cmath>
#include <numbers>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

void ActionSushi::Start() {
  if (engine::SpriteRenderer* body = bodyRenderer.Get()) basePoint = body->Object().transform.LocalPosition();
}

void ActionSushi::Update() {
  timer += Rt().time.deltaTime;
  if (engine::SpriteRenderer* body = bodyRenderer.Get()) {
    // The absolute sine gives three hops a second, each touching 0 and peaking at 0.01; at timer
    // 1/6 the sine is 1, the top of the first hop.
    float hop = std::abs(std::sin(timer * 3 * std::numbers::pi_v<float>)) * 0.01f;
    body->Object().transform.SetLocalPosition(basePoint + glm::vec3(0, hop, 0));
  }
}

void ActionSushi::SetShadow(bool flag) {
  engine::SceneObject* shadow = Object().FindChild(kShadowName);
  if (!shadow) return;
  shadow->SetActive(flag);
  Rt().Destroy(shadow);
}

bool ActionSushi::IsVisibleAll() {
  for (engine::SceneObject* child : Object().Children())
    if (auto* renderer = child->GetComponent<engine::SpriteRenderer>(); renderer && renderer->IsVisible())
      return true;
  return false;
}
