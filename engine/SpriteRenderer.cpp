/*
 * Works out a sprite's bounds in the world, and from them whether a camera sees it; the drawing
 * order against another renderer rests on layer, order and depth alone.
 */
#include "engine/SpriteRenderer.h"

#include "engine/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/world/SortingLayers.h"

namespace engine {

Bounds SpriteRenderer::WorldBounds() const {
  const Transform& t = GetTransform();
  if (!sprite) return {t.Position(), glm::vec3(0)};
  Bounds local = sprite->LocalBounds();
  glm::mat4 m = t.LocalToWorld();
  glm::vec3 lo(1e30f), hi(-1e30f);
  glm::vec3 a = local.Min(), b = local.Max();
  // Bit 0 of i picks the x side and bit 1 the y side, so i = 2 gives (a.x, b.y); under a rotation
  // any of the four can be the outermost.
  for (int i = 0; i < 4; ++i) {
    glm::vec3 corner(i & 1 ? b.x : a.x, i & 2 ? b.y : a.y, 0);
    glm::vec3 w(m * glm::vec4(corner, 1));
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  return Bounds::FromMinMax(lo, hi);
}

bool SpriteRenderer::IsVisible() const {
  if (!IsActiveAndEnabled() || !sprite) return false;
  return Camera::AnySees(Rt(), Object(), sortingLayerName, WorldBounds());
}

bool SpriteRenderer::DrawsBefore(const SpriteRenderer& other) const {
  return SortingLayers::DrawsBefore(sortingLayerName, sortingOrder, GetTransform().Position().z,
                                    other.sortingLayerName, other.sortingOrder,
                                    other.GetTransform().Position().z);
}

}  // namespace engine
