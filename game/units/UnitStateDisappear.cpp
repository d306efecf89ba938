/*
 * Gives its object a kinematic body with a random upward velocity and spin at the start, then
 * destroys the object once the timer passes kLifetime.
 */
#include "game/units/UnitStateDisappear.h"

#include <cmath>
#include <numbers>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/world/BoxCollider2D.h"
#include "engine/world/Rigidbody2D.h"

void UnitStateDisappear::Start() {
  UnitStateBase::Start();
  engine::Rigidbody2D& body = Object().AddComponent<engine::Rigidbody2D>();
  body.SetKinematic(true);
  engine::Random& random = Rt().random;
  constexpr float pi = std::numbers::pi_v<float>;
  float speed = random.Range(20.0f, 30.0f);
  // Between 45 and 135 degrees the sine is at least about 0.71, so even the slowest throw of 20
  // rises at about 14.
  float angle = random.Range(pi / 4, pi * 3 / 4);
  body.velocity = speed * glm::vec2(std::cos(angle), std::sin(angle));
  float spin = random.Range(720.0f, 1440.0f);
  // Clockwise when it flies right or straight up, counter-clockwise when it flies left.
  body.angularVelocity = angle <= pi / 2 ? -spin : spin;
  for (engine::SceneObject* child : Object().Children())
    if (auto* collider = child->GetComponent<engine::BoxCollider2D>()) collider->SetEnabled(true);
}

void UnitStateDisappear::Update() {
  UnitStateBase::Update();
  if (timer > kLifetime) Rt().Destroy(&Object());
}
