/*
 * Swings the object's scale around the one it was created with, following a sine of period
 * maxTimer, optionally damped to rest. Start also hands the scroll range and speed to the sprite's
 * material, once.
 */
#include "game/presentation/ScaleLoop.h"

#include <cmath>
#include <numbers>

#include "engine/SpriteRenderer.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

void ScaleLoop::OnCreated() { orgScale = GetTransform().LocalScale(); }

void ScaleLoop::Start() {
  timer = startTimerOffset;
  if (scrollSpeedX == 0) return;
  auto* renderer = GetComponent<engine::SpriteRenderer>();
  if (!renderer || !renderer->sprite || !renderer->sprite->texture || renderer->sprite->texture->IsEmpty())
    return;
  engine::Rect uv = renderer->sprite->UvRect();
  // Turns texels into texture coordinates, pulling both ends of the scroll range inwards.
  float inset = kScrollInsetTexels / static_cast<float>(renderer->sprite->texture->width);
  engine::Material& material = renderer->InstanceMaterial();
  material.SetFloat("_MinTexcoordU", uv.x + inset);
  material.SetFloat("_MaxTexcoordU", uv.x + uv.width - inset);
  material.SetFloat("_ScrollSpeedU", scrollSpeedX);
}

void ScaleLoop::Update() {
  timer += Rt().time.deltaTime * (tapping ? longPressSpeedScale : 1.0f);
  if (maxTimer <= 0) return;
  // Whole periods only, so that the wrap never shifts the phase (also for a period such as 1.5 s).
  if (dampingTime <= 0) timer -= std::floor(timer / maxTimer) * maxTimer;
  float s = std::sin(2 * std::numbers::pi_v<float> * timer / maxTimer);
  if (dampingTime > 0) {
    // Needs the total time, which is why a damped timer is not wrapped. With maxTimer 1 and
    // dampingTime 2, the peak at 0.25 s is 0.875 instead of 1.
    float elapsed = timer / dampingTime;
    s = elapsed < 1 ? s * (1 - elapsed) : 0.0f;
  }
  GetTransform().SetLocalScale(
      {orgScale.x * (1 + s * offsetScaleX), orgScale.y * (1 + s * offsetScaleY), orgScale.z});
}
