#pragma once
// A box in its object's plane that point and ray queries find. It follows the object's transform,
// rotation and scale included; a disabled collider or one on an inactive object is never found.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Physics2D;

class BoxCollider2D : public Component {
 public:
  BoxCollider2D() = default;
  explicit BoxCollider2D(glm::vec2 boxSize, glm::vec2 boxOffset = glm::vec2(0))
      : size_(boxSize), offset_(boxOffset) {}
  ~BoxCollider2D() override;

  /// Size in the object's local units.
  glm::vec2 Size() const { return size_; }
  void SetSize(glm::vec2 size);
  /// Centre of the box from the object's origin, in local units.
  glm::vec2 Offset() const { return offset_; }
  void SetOffset(glm::vec2 offset);

  /// The box's corners in world space (x, y), counter-clockwise from the local bottom left.
  void WorldCorners(glm::vec2 out[4]) const;
  /// Whether the world point (x, y) lies in the box, edges included; ignores the enabled flag.
  bool ContainsPoint(glm::vec2 world) const;

  void OnCreated() override;
  void OnDestroyed() override;

 private:
  friend class Physics2D;
  glm::vec2 size_{1, 1};
  glm::vec2 offset_{0, 0};
  Physics2D* physics_ = nullptr;
  int shapeIndex_ = -1;  // position in the physics lists while registered
};

}  // namespace engine
