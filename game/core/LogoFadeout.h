#pragma once
// The hand-over from the boot logo to the first scene: a half-resolution snapshot of the logo screen,
// shown on an image that outlives the scene change for a few seconds.
//
// Its camera draws into an offscreen target of half the screen's size (the camera's target size). Reading
// that target back is the renderer's part: `readBack` returns a new texture with the camera's last picture.
// Without one, the snapshot is a texture of the target's size with no pixels.
#include <functional>
#include <memory>

#include "engine/Camera.h"
#include "engine/Sprite.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"

class LogoFadeout : public engine::Component {
 public:
  using ReadBack = std::function<std::shared_ptr<engine::Texture>(const engine::Camera&)>;
  static constexpr float kShowSeconds = 3;

  engine::Ref<engine::Camera> renderCamera;
  /// Inactive until the snapshot; its material reads "_Aspect" and "_DebugTime".
  engine::Ref<engine::Image> fadeImage;
  ReadBack readBack;

  /// Puts the snapshot on the fade image, shows it instead of the render camera and ends this object
  /// a few seconds later.
  void CreateTexture();

  void Start() override;
};
