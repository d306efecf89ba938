#pragma once
// Marks and animates a visual part of a sushi unit (the plate or a piece).
#include "engine/SpriteRenderer.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class ActionBase : public engine::Component {
 public:
  /// The renderer whose picture the factory sets.
  engine::Ref<engine::SpriteRenderer> bodyRenderer;

  // No frame hook of its own, so that plates cost nothing per frame.
  void Start() override {}
  virtual engine::SpriteRenderer* GetRenderer();
  virtual void SetShadow(bool flag);
  /// True without a sprite renderer of its own, else whether that renderer is seen by a camera.
  virtual bool IsVisibleAll();
};
