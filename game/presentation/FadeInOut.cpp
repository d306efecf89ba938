/*
 * Start and Update both go through Step, which turns the timer into an opacity factor and ends the
 * fade once. A fadeTime of 0 therefore finishes already in Start.
 */
#include "game/presentation/FadeInOut.h"

#include <algorithm>

#include "engine/SpriteRenderer.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

void FadeInOut::UpdateAlpha(engine::SceneObject& obj, float alpha) {
  auto* sprite = obj.GetComponent<engine::SpriteRenderer>();
  if (!sprite) return;
  if (firstFlag) {
    // Taken before the first write, because afterwards the colour holds a faded value.
    alphaOrg = sprite->color.w;
    firstFlag = false;
  }
  sprite->color.w = alphaOrg * alpha;
}

void FadeInOut::Start() { Step(); }

void FadeInOut::Update() {
  timer += Rt().time.deltaTime;
  Step();
}

void FadeInOut::Apply(float factor) {
  if (!hasChild) {
    UpdateAlpha(Object(), factor);
    return;
  }
  for (engine::SceneObject* child : Object().Children()) UpdateAlpha(*child, factor);
}

void FadeInOut::Step() {
  if (ended_) return;
  float a = fadeTime > 0 ? std::min(1.0f, timer / fadeTime) : 1.0f;
  Apply(fadeIn ? a : 1 - a);
  if (timer < fadeTime) return;
  ended_ = true;
  switch (endType) {
    case EndType::OffActive:
      Object().SetActive(false);
      // Restored only after switching off, so the full opacity is not shown now but is ready for
      // the next activation.
      Apply(1);
      break;
    case EndType::Destroy:
      Rt().Destroy(&Object());
      break;
    case EndType::Nothing:
      break;
  }
  Rt().Destroy(this);
}
