/*
 * Ties a box to Physics2D: creation registers it, destruction removes it, and changes to size or
 * offset flag its cached world box. The geometry methods here read the live transform instead of
 * that cache.
 */
#include "engine/world/BoxCollider2D.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/world/Physics2D.h"

namespace engine {

BoxCollider2D::~BoxCollider2D() {
  // Covers a collider deleted without OnDestroyed; Remove clears physics_, so the pair never
  // unregisters twice.
  if (physics_) physics_->Remove(*this);
}

void BoxCollider2D::OnCreated() {
  if (!physics_) Rt().Service<Physics2D>().Add(*this);
}

void BoxCollider2D::OnDestroyed() {
  if (physics_) physics_->Remove(*this);
}

void BoxCollider2D::SetSize(glm::vec2 size) {
  size_ = size;
  if (physics_) physics_->MarkDirty(*this);
}

void BoxCollider2D::SetOffset(glm::vec2 offset) {
  offset_ = offset;
  if (physics_) physics_->MarkDirty(*this);
}

void BoxCollider2D::WorldCorners(glm::vec2 out[4]) const {
  glm::mat4 m = GetTransform().LocalToWorld();
  glm::vec2 h = size_ * 0.5f;
  const glm::vec2 local[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
  for (int i = 0; i < 4; ++i) out[i] = glm::vec2(m * glm::vec4(offset_ + local[i], 0, 1));
}

bool BoxCollider2D::ContainsPoint(glm::vec2 world) const {
  glm::mat4 m = GetTransform().LocalToWorld();
  glm::vec2 c(m * glm::vec4(offset_, 0, 1));
  glm::vec2 ax = glm::vec2(m[0]) * (size_.x * 0.5f), ay = glm::vec2(m[1]) * (size_.y * 0.5f);
  float det = ax.x * ay.y - ay.x * ax.y;
  if (std::abs(det) < 1e-12f) return false;
  glm::vec2 d = world - c;
  // Solves d = s*ax + t*ay by Cramer's rule: half-axes (1, 0) and (0, 0.5) with d (0.5, 0.25) give
  // s = t = 0.5, inside.
  float s = (d.x * ay.y - ay.x * d.y) / det;
  float t = (ax.x * d.y - d.x * ax.y) / det;
  return std::abs(s) <= 1 && std::abs(t) <= 1;
}

}  // namespace engine
