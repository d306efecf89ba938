/*
 * Works out world poses from local values and the parent chain, and turns world values back into
 * local ones. World setters convert through the parent and end in the local setters, which mark
 * the subtree stale; the next read refreshes from the nearest kept ancestor down.
 */
#include "engine/core/Transform.h"

#include <glm/gtx/euler_angles.hpp>

#include "engine/core/SceneObject.h"

namespace engine {

glm::quat EulerDegrees(glm::vec3 d) {
  glm::vec3 r = glm::radians(d);
  return glm::quat_cast(glm::eulerAngleYXZ(r.y, r.x, r.z));
}

static glm::vec3 ToEulerDegrees(glm::quat q) {
  float x, y, z;
  // Uses the same axis order as EulerDegrees, so the angles give back the same rotation. Negative
  // ones are wrapped: -90 reads as 270.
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
void Transform::SetLocalEulerAngles(glm::vec3 degrees) { SetLocalRotation(EulerDegrees(degrees)); }

glm::mat4 Transform::LocalMatrix() const {
  glm::mat4 m = glm::mat4_cast(localRotation_);
  // Scaling the columns equals rotation times scale, so points are scaled, rotated, then moved.
  m[0] *= localScale_.x;
  m[1] *= localScale_.y;
  m[2] *= localScale_.z;
  m[3] = glm::vec4(localPosition_, 1);
  return m;
}

void Transform::MarkStale() {
  // Holds because Refresh brings the parent up to date first: below a stale object nothing is
  // fresh.
  if (stale_) return;
  stale_ = true;
  inverseStale_ = true;
  for (auto& child : owner_.children_) child->transform.MarkStale();
}

void Transform::Refresh() const {
  if (const Transform* p = Parent()) {
    const Pose& parent = p->World();
    world_.matrix = parent.matrix * LocalMatrix();
    world_.rotation = parent.rotation * localRotation_;
    world_.lossyScale = parent.lossyScale * localScale_;
  } else {
    world_.matrix = LocalMatrix();
    world_.rotation = localRotation_;
    world_.lossyScale = localScale_;
  }
  stale_ = false;
  // Only marked here; WorldToLocal inverts when asked.
  inverseStale_ = true;
}

const glm::mat4& Transform::WorldToLocal() const {
  const glm::mat4& m = LocalToWorld();
  if (inverseStale_) {
    inverse_ = glm::inverse(m);
    inverseStale_ = false;
  }
  return inverse_;
}

void Transform::SetPosition(glm::vec3 world) {
  Transform* p = Parent();
  SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(glm::quat world) {
  Transform* p = Parent();
  // World is parent times local, so the parent's inverse goes on the left.
  SetLocalRotation(p ? glm::inverse(p->Rotation()) * world : world);
}

glm::vec3 Transform::EulerAngles() const { return ToEulerDegrees(Rotation()); }
void Transform::SetEulerAngles(glm::vec3 degrees) { SetRotation(EulerDegrees(degrees)); }

}  // namespace engine
