#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "engine/core/SceneObject.h"

namespace engine {

glm::quat EulerDegrees(glm::vec3 d) {
  glm::vec3 r = glm::radians(d);
  return glm::quat_cast(glm::eulerAngleYXZ(r.y, r.x, r.z));
}

static glm::vec3 ToEulerDegrees(glm::quat q) {
  float x, y, z;
  glm::extractEulerAngleYXZ(glm::mat4_cast(q), y, x, z);
  glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i)
    if (d[i] < 0) d[i] += 360.0f;
  return d;
}

Transform* Transform::Parent() const {
  SceneObject* p = owner_.Parent();
  return p ? &p->transform : nullptr;
}

glm::vec3 Transform::LocalEulerAngles() const { return ToEulerDegrees(localRotation_); }
void Transform::SetLocalEulerAngles(glm::vec3 degrees) { localRotation_ = EulerDegrees(degrees); }

glm::mat4 Transform::LocalMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

glm::mat4 Transform::LocalToWorld() const {
  glm::mat4 m = LocalMatrix();
  for (Transform* p = Parent(); p; p = p->Parent()) m = p->LocalMatrix() * m;
  return m;
}

glm::vec3 Transform::Position() const {
  Transform* p = Parent();
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(glm::vec3 world) {
  Transform* p = Parent();
  localPosition_ = p ? p->InverseTransformPoint(world) : world;
}

glm::quat Transform::Rotation() const {
  glm::quat q = localRotation_;
  for (Transform* p = Parent(); p; p = p->Parent()) q = p->localRotation_ * q;
  return q;
}

void Transform::SetRotation(glm::quat world) {
  Transform* p = Parent();
  localRotation_ = p ? glm::inverse(p->Rotation()) * world : world;
}

glm::vec3 Transform::EulerAngles() const { return ToEulerDegrees(Rotation()); }
void Transform::SetEulerAngles(glm::vec3 degrees) { SetRotation(EulerDegrees(degrees)); }

glm::vec3 Transform::LossyScale() const {
  glm::vec3 s = localScale_;
  for (Transform* p = Parent(); p; p = p->Parent()) s *= p->localScale_;
  return s;
}

}  // namespace engine
