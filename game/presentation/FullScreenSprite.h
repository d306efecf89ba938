#pragma once
// Shows a texture as a sprite scaled uniformly to the visible height of the main camera.
#include <memory>

#include "engine/Sprite.h"
#include "engine/core/Component.h"

class FullScreenSprite : public engine::Component {
 public:
  /// Without a texture, the sprite renderer's own sprite's texture; nothing without either.
  void SetSpriteFromTexture(std::shared_ptr<engine::Texture> texture);

  /// Gives `object`'s sprite renderer `texture` as its sprite, centred, and scales `object` uniformly so that
  /// the sprite spans the main camera's visible height.
  static void ShowFullHeight(engine::Component& object, std::shared_ptr<engine::Texture> texture);
};
