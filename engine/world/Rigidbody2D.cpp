/*
 * Adds the body to the runtime's Physics2D on creation, removes it on destruction, and moves its
 * object one time step per Advance.
 */
#include "engine/world/Rigidbody2D.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneObject.h"
#include "engine/world/Physics2D.h"

namespace engine {

Rigidbody2D::~Rigidbody2D() {
  if (physics_) physics_->Remove(*this);
}

void Rigidbody2D::OnCreated() {
  if (!physics_) Rt().Service<Physics2D>().Add(*this);
}

void Rigidbody2D::OnDestroyed() {
  if (physics_) physics_->Remove(*this);
}

void Rigidbody2D::Advance(float dt, glm::vec2 g) {
  if (!simulated || bodyType == BodyType::Static || dt == 0) return;
  // Velocity changes before position, so gravity already counts in this step: from rest, g.y -10,
  // scale 1 and dt 0.1 give velocity.y -1 and a drop of 0.1.
  if (bodyType == BodyType::Dynamic) velocity += g * gravityScale * dt;
  Transform& t = GetTransform();
  if (velocity != glm::vec2(0)) t.SetPosition(t.Position() + glm::vec3(velocity * dt, 0));
  if (angularVelocity != 0)
    t.SetRotation(glm::angleAxis(glm::radians(angularVelocity * dt), glm::vec3(0, 0, 1)) * t.Rotation());
}

}  // namespace engine
