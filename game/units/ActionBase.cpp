/*
 * Gives parts neutral defaults: no renderer to offer, no shadow to change, and visibility taken
 * from their own renderer.
 */
#include "game/units/ActionBase.h"

#include "engine/core/SceneObject.h"

engine::SpriteRenderer* ActionBase::GetRenderer() { return nullptr; }

void ActionBase::SetShadow(bool) {}

bool ActionBase::IsVisibleAll() {
  auto* renderer = GetComponent<engine::SpriteRenderer>();
  return !renderer || renderer->IsVisible();
}
