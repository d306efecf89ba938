#pragma once
// A 2D body that moves its object every frame on scaled time, in the frame's body phase.
// Kinematic bodies move by their velocity alone; dynamic ones also fall with the physics gravity
// (there is no collision response); static ones stay put.
#include <glm/glm.hpp>

#include "engine/EnumReflect.h"
#include "engine/core/Component.h"

namespace engine {

class Physics2D;

class Rigidbody2D : public Component {
 public:
  ENGINE_NESTED_ENUM(BodyType, Dynamic, Kinematic, Static)

  ~Rigidbody2D() override;

  BodyType bodyType = BodyType::Dynamic;
  glm::vec2 velocity{0, 0};   // world units per second
  float angularVelocity = 0;  // degrees per second, counter-clockwise about the screen's normal
  float gravityScale = 1;     // dynamic bodies only
  bool simulated = true;

  bool IsKinematic() const { return bodyType == BodyType::Kinematic; }
  void SetKinematic(bool kinematic) { bodyType = kinematic ? BodyType::Kinematic : BodyType::Dynamic; }

  void OnCreated() override;
  void OnDestroyed() override;

 private:
  friend class Physics2D;
  void Advance(float dt, glm::vec2 gravity);
  Physics2D* physics_ = nullptr;
};

}  // namespace engine
