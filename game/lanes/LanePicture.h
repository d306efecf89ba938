#pragma once
// The picture of a lane (a conveyor's belt, the hand's tray). A lane's children are its units, so the
// picture is an object of its own in the lane's scene that follows the lane's pose every frame. On a
// conveyor the tiles scroll with the belt: by the lane's carried-over distance, modulo the tile step.
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

class LanePicture : public engine::Component {
 public:
  std::shared_ptr<engine::Sprite> sprite;
  /// Centre of the first tile, in the lane's space.
  glm::vec3 tilePosition{0};
  glm::vec3 tileScale{1};
  int tileCount = 1;
  /// Distance between tiles along the lane's x axis; it must divide the conveyor's spacing, so that the
  /// belt runs on without a jump when a unit enters.
  float tileStep = 0;
  int sortingOrder = 0;
  glm::vec4 color{1, 1, 1, 1};

  static constexpr float kShakeTime = 0.4f;
  static constexpr float kPopTime = 0.3f;

  /// A short sideways shake with a red tint (a wrong drop).
  void Shake() { shakeTimer_ = kShakeTime; }
  /// A short swell (the hand comes into play).
  void Pop() { popTimer_ = kPopTime; }
  engine::SceneObject* Picture() const { return picture_.Get(); }

  void Start() override;
  void LateUpdate() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  engine::Ref<engine::SceneObject> picture_;
  std::vector<engine::Ref<engine::SpriteRenderer>> tiles_;
  float shakeTimer_ = 0;
  float popTimer_ = 0;
};
