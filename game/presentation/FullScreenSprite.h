#pragma once
// Shows a texture as a sprite scaled uniformly to the visible height of the main camera.
#include <memory>

#include "engine/Sprite.h"
#include "engine/core/Component.h"

class FullScreenSprite : public engine::Component {
 public:
  /// Without a texture, the sprite renderer's own sprite's texture; nothing without either.
  void SetSpriteFromTexture(std::shared_ptr<engine::Texture> texture);
};
