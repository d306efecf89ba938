/*
 * Builds a separate object with a row of sprite tiles in Start, then rewrites its pose, tile
 * positions and tint in every LateUpdate. Shake and Pop only load timers that LateUpdate runs
 * down. Because the picture is not a child of the lane, enabling, disabling and destroying are
 * passed on to it by hand.
 */
#include "game/lanes/LanePicture.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/lanes/LaneMain.h"

void LanePicture::Start() {
  engine::Scene* scene = Object().GetScene();
  engine::SceneObject& picture =
      scene ? scene->CreateRoot(Object().name + "Picture") : Rt().CreateObject(Object().name + "Picture");
  picture_ = &picture;
  for (int i = 0; i < tileCount; ++i) {
    auto& renderer = picture.AddChild("Tile" + std::to_string(i)).AddComponent<engine::SpriteRenderer>();
    renderer.sprite = sprite;
    renderer.sortingOrder = sortingOrder;
    tiles_.emplace_back(&renderer);
  }
  picture.SetActive(Object().ActiveInHierarchy());
  // Places the tiles at once, so the picture has its pose before the first regular update.
  LateUpdate();
}

void LanePicture::LateUpdate() {
  engine::SceneObject* picture = picture_.Get();
  if (!picture) return;
  const float dt = Rt().time.deltaTime;
  shakeTimer_ = std::max(0.0f, shakeTimer_ - dt);
  popTimer_ = std::max(0.0f, popTimer_ - dt);

  picture->transform.SetPosition(GetTransform().Position());
  picture->transform.SetRotation(GetTransform().Rotation());
  picture->transform.SetLocalScale(GetTransform().LossyScale());

  float scroll = 0;
  // With spacing 4 and step 2, a belt distance of 3 scrolls by 1. When a unit enters, the distance
  // drops by 4, a whole number of steps, and the scroll is unchanged.
  if (auto* lane = GetComponent<LaneMain>(); lane && tileStep > 0)
    scroll = std::fmod(lane->xForAppear, tileStep);
  // Both reactions fade out over their time: a damped 9 Hz wobble, a single swell.
  const float shake = shakeTimer_ / kShakeTime;
  // The wobble starts at zero offset and its limit shrinks from 0.15 to 0 over the shake time.
  const float wobble = 0.15f * shake * std::sin((kShakeTime - shakeTimer_) * 2 * glm::pi<float>() * 9);
  // The half sine starts and ends at size 1 and peaks at 1.08 midway, so the tiles do not jump.
  const float swell =
      popTimer_ > 0 ? 1 + 0.08f * std::sin((1 - popTimer_ / kPopTime) * glm::pi<float>()) : 1.0f;
  const glm::vec4 tint = glm::mix(color, color * glm::vec4(1, 0.45f, 0.45f, 1), shake);
  for (int i = 0; i < static_cast<int>(tiles_.size()); ++i) {
    engine::SpriteRenderer* tile = tiles_[i].Get();
    if (!tile) continue;
    glm::vec3 p = tilePosition + glm::vec3(scroll + tileStep * static_cast<float>(i) + wobble, 0, 0);
    tile->GetTransform().SetLocalPosition(p);
    tile->GetTransform().SetLocalScale(tileScale * swell);
    tile->color = tint;
  }
}

void LanePicture::OnEnabled() {
  if (engine::SceneObject* picture = picture_.Get()) picture->SetActive(true);
}

void LanePicture::OnDisabled() {
  if (engine::SceneObject* picture = picture_.Get()) picture->SetActive(false);
}

void LanePicture::OnDestroyed() {
  if (engine::SceneObject* picture = picture_.Get()) Rt().Destroy(picture);
}
