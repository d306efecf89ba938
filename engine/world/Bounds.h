#pragma once
// An axis-aligned box in world units, given by its centre and size.
#include <glm/glm.hpp>

namespace engine {

struct Bounds {
  glm::vec3 center{0};
  glm::vec3 size{0};

  glm::vec3 Extents() const { return size * 0.5f; }
  glm::vec3 Min() const { return center - Extents(); }
  glm::vec3 Max() const { return center + Extents(); }
  static Bounds FromMinMax(glm::vec3 min, glm::vec3 max) { return {(min + max) * 0.5f, max - min}; }

  /// Edges count as inside.
  bool Contains(glm::vec3 p) const {
    glm::vec3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  /// Overlap in x and y only (2D tests ignore depth).
  bool Intersects2D(const Bounds& other) const {
    glm::vec3 a0 = Min(), a1 = Max(), b0 = other.Min(), b1 = other.Max();
    return a0.x <= b1.x && b0.x <= a1.x && a0.y <= b1.y && b0.y <= a1.y;
  }
  friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace engine
