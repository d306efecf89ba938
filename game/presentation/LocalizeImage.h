#pragma once
// Shows the Japanese version of its object's picture when the game speaks Japanese.
#include <memory>

#include "engine/Sprite.h"
#include "engine/core/Component.h"

class LocalizeImage : public engine::Component {
 public:
  std::shared_ptr<engine::Sprite> spriteJP;

  void Start() override;
};
