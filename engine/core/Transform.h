#pragma once
// Position, rotation and scale of a scene object relative to its parent.
// The world pose is kept once worked out: a change of a local value or of the parent marks the object and
// everything below it stale, and the next read works it out again from the parent's kept pose.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}

  SceneObject& Object() const { return owner_; }
  Transform* Parent() const;

  glm::vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(glm::vec3 p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    MarkStale();
  }
  glm::quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(glm::quat q) {
    if (q == localRotation_) return;
    localRotation_ = q;
    MarkStale();
  }
  glm::vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(glm::vec3 s) {
    if (s == localScale_) return;
    localScale_ = s;
    MarkStale();
  }
  /// Local rotation as Euler angles in degrees (x, then y, then z).
  glm::vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(glm::vec3 degrees);

  glm::vec3 Position() const { return glm::vec3(World().matrix[3]); }
  void SetPosition(glm::vec3 world);
  glm::quat Rotation() const { return World().rotation; }
  void SetRotation(glm::quat world);
  glm::vec3 EulerAngles() const;
  void SetEulerAngles(glm::vec3 degrees);
  /// World scale, ignoring skew from rotated non-uniform parents.
  glm::vec3 LossyScale() const { return World().lossyScale; }

  glm::mat4 LocalMatrix() const;
  const glm::mat4& LocalToWorld() const { return World().matrix; }
  const glm::mat4& WorldToLocal() const;
  glm::vec3 TransformPoint(glm::vec3 local) const { return glm::vec3(LocalToWorld() * glm::vec4(local, 1)); }
  glm::vec3 InverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1));
  }
  glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

  /// Marks the kept world pose of this object and of everything below it stale (after a change of parent).
  void MarkStale();

 private:
  struct Pose {
    glm::mat4 matrix{1};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 lossyScale{1};
  };
  const Pose& World() const {
    if (stale_) Refresh();
    return world_;
  }
  void Refresh() const;

  SceneObject& owner_;
  glm::vec3 localPosition_{0};
  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localScale_{1};
  // Stale implies every descendant is stale too, so marking stops at the first stale object.
  mutable Pose world_;
  mutable glm::mat4 inverse_{1};
  mutable bool stale_ = true;
  mutable bool inverseStale_ = true;
};

/// Rotation from Euler angles in degrees, applied z first, then x, then y (the engine's convention).
glm::quat EulerDegrees(glm::vec3 degrees);

}  // namespace engine
