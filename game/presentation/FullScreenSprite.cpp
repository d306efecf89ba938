/*
 * Replaces the renderer's sprite first and fits the scale second, so without a main camera the new
 * picture still appears, at its old scale.
 */
#include "game/presentation/FullScreenSprite.h"

#include "engine/Camera.h"
#include "engine/SpriteRenderer.h"
#include "engine/core/Runtime.h"

void FullScreenSprite::SetSpriteFromTexture(std::shared_ptr<engine::Texture> texture) {
  auto* renderer = GetComponent<engine::SpriteRenderer>();
  if (!renderer) return;
  if (!texture && renderer->sprite) texture = renderer->sprite->texture;
  if (!texture) return;
  ShowFullHeight(*this, std::move(texture));
}

void FullScreenSprite::ShowFullHeight(engine::Component& object, std::shared_ptr<engine::Texture> texture) {
  auto* renderer = object.GetComponent<engine::SpriteRenderer>();
  if (!renderer || !texture) return;
  renderer->sprite = engine::Sprite::Create(std::move(texture), {0.5f, 0.5f});
  engine::Camera* main = engine::Camera::Main(object.Rt());
  float height = renderer->sprite->SizeInUnits().y;
  if (!main || height <= 0) return;
  const engine::Screen& screen = object.Rt().screen;
  glm::vec3 top = main->ScreenToWorldPoint({float(screen.width), float(screen.height), 0});
  // Twice the top edge's y is the visible height for a camera centred at y 0: a top of 5 and a
  // sprite 2.5 units high give a scale of 4.
  float s = 2 * top.y / height;
  object.GetTransform().SetLocalScale({s, s, 1});
}
