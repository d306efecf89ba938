/*
 * Measures the overhang in world units by sending screen points back through the main camera, then
 * shifts the object by that amount. Depth is carried through each conversion, so the shift is
 * measured at the object's own distance.
 */
#include "game/presentation/ScreenClipping.h"

#include "engine/Camera.h"
#include "engine/SpriteRenderer.h"
#include "engine/core/Runtime.h"

void ScreenClipping::ImplovePosition() {
  if (!rendererObject) rendererObject = &Object();
  auto* renderer = rendererObject->GetComponent<engine::SpriteRenderer>();
  engine::Camera* camera = engine::Camera::Main(Rt());
  if (!renderer || !renderer->sprite || !camera) return;
  const float w = renderer->sprite->SizeInUnits().x;
  const float screenWidth = float(Rt().screen.width);
  engine::Transform& t = GetTransform();

  glm::vec3 p = t.Position();
  glm::vec3 left = camera->WorldToScreenPoint({p.x - w, p.y, p.z});
  if (left.x < 0) {
    glm::vec3 q = camera->ScreenToWorldPoint(left);
    float edge = camera->ScreenToWorldPoint({0, q.y, q.z}).x;
    t.SetPosition({p.x + (edge - q.x), p.y, p.z});
  }

  // Read again because the left step may have moved the object. Running last, the right edge wins
  // when both sides overhang.
  p = t.Position();
  glm::vec3 s = camera->WorldToScreenPoint({p.x + w, p.y, p.z});
  if (s.x > screenWidth) {
    // With a screen 100 wide and s.x at 120, r lies at screen x 20, so r.x - edge is the world
    // width of the 20 overhanging pixels.
    glm::vec3 r = camera->ScreenToWorldPoint({s.x - screenWidth, s.y, s.z});
    float edge = camera->ScreenToWorldPoint({0, r.y, r.z}).x;
    t.SetPosition({p.x - (r.x - edge), p.y, p.z});
  }
}
