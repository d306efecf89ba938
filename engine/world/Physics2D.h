#pragma once
// 2D physics: the colliders and bodies of a runtime, point and ray queries, and the body step.
//
// Queries see every enabled collider on a live object, in the order the colliders were created, and
// read the transforms as they are at the moment of the query: a cache of world boxes is checked
// against each transform's local pose and refreshed only where something moved.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Runtime.h"
#include "engine/world/LayerMask.h"

namespace engine {

class BoxCollider2D;
class Rigidbody2D;

struct RaycastHit2D {
  BoxCollider2D* collider = nullptr;
  glm::vec2 point{0};
  glm::vec2 normal{0};
  float distance = 0;

  SceneObject* Object() const;
  explicit operator bool() const { return collider != nullptr; }
};

class Physics2D : public FrameSystem {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  explicit Physics2D(Runtime& runtime);
  ~Physics2D() override;
  Physics2D(const Physics2D&) = delete;
  Physics2D& operator=(const Physics2D&) = delete;

  glm::vec2 gravity{0, -9.81f};

  /// The first collider (in creation order) that contains the point, or null.
  BoxCollider2D* OverlapPoint(glm::vec2 point, LayerMask mask = LayerMask::All());
  /// Every collider that contains the point, in creation order.
  std::vector<BoxCollider2D*> OverlapPointAll(glm::vec2 point, LayerMask mask = LayerMask::All());
  /// The same into `out` (cleared first); returns the count.
  int OverlapPointAll(glm::vec2 point, std::vector<BoxCollider2D*>& out, LayerMask mask = LayerMask::All());

  /// The nearest hit of a ray, or an empty hit. A collider that contains the origin is hit at distance 0.
  RaycastHit2D Raycast(glm::vec2 origin, glm::vec2 direction, float distance = kInfinity,
                       LayerMask mask = LayerMask::All());
  /// Every hit, nearest first (equal distances in creation order).
  std::vector<RaycastHit2D> RaycastAll(glm::vec2 origin, glm::vec2 direction, float distance = kInfinity,
                                       LayerMask mask = LayerMask::All());
  int RaycastAll(glm::vec2 origin, glm::vec2 direction, std::vector<RaycastHit2D>& out,
                 float distance = kInfinity, LayerMask mask = LayerMask::All());

  /// Registered colliders, live or not, in creation order.
  const std::vector<BoxCollider2D*>& Colliders() const { return colliders_; }

  /// The body phase: moves every simulated body by its velocity over the frame's scaled time.
  void Step(Runtime& runtime) override;

 private:
  friend class BoxCollider2D;
  friend class Rigidbody2D;

  // The local pose of one transform as last read.
  struct Pose {
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1};
  };
  // One transform of the tree above the colliders; parents come before their children.
  struct Node {
    SceneObject* pointer = nullptr;  // trusted without resolving when it carries a registered collider
    SceneObject* parent = nullptr;
    Ref<SceneObject> object;
    int parentNode = -1;
    uint32_t changedAt = 0;  // the sync that last found it (or a parent) moved
    bool holdsCollider = false;
    Pose pose;
  };
  // A collider's box in world space: centre plus half-axes, their inverse, and the bounds.
  struct Shape {
    BoxCollider2D* collider = nullptr;
    int node = -1;
    glm::vec2 center{0}, axisX{0}, axisY{0};
    glm::mat2 inverse{1};
    bool solid = false;  // false when the box has no area
    bool dirty = true;
  };
  struct Box {
    glm::vec2 min{0}, max{0};
  };

  void Add(BoxCollider2D& collider);
  void Remove(BoxCollider2D& collider);
  void MarkDirty(BoxCollider2D& collider);
  void Add(Rigidbody2D& body);
  void Remove(Rigidbody2D& body);
  /// Brings the world boxes up to date with the transforms.
  void Sync();
  bool SyncNodes(bool all);
  void Rebuild();
  bool Accepts(const BoxCollider2D& collider, LayerMask mask) const;
  bool Cast(std::size_t index, glm::vec2 origin, glm::vec2 dir, float maxDistance, RaycastHit2D& hit) const;
  /// Cheap rejection: whether the ray can reach the box's bounds at all.
  bool MayHit(std::size_t index, glm::vec2 origin, glm::vec2 invDir, float maxDistance) const;

  Runtime& runtime_;
  std::vector<BoxCollider2D*> colliders_;
  std::vector<Shape> shapes_;  // parallel to colliders_
  std::vector<Box> boxes_;     // world bounds, parallel to colliders_ (scanned by every query)
  std::vector<Node> nodes_;
  std::vector<glm::mat4> worlds_;  // parallel to nodes_
  uint32_t syncCount_ = 0;
  bool structureDirty_ = true;
  std::vector<Rigidbody2D*> bodies_;
};

}  // namespace engine
