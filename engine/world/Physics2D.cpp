/*
 * Answers point and ray queries against registered boxes and advances bodies in the runtime's body
 * phase. A query first runs Sync, which lays out the transform tree again if it changed, composes
 * world matrices parents first, and derives a shape and bounds for what moved. The scan then tests
 * bounds, exact box and Accepts, in that order. colliders_, shapes_ and boxes_ share one index, so
 * adding or removing must touch all three.
 */
#include "engine/world/Physics2D.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <unordered_map>

#include "engine/core/SceneObject.h"
#include "engine/world/BoxCollider2D.h"
#include "engine/world/Rigidbody2D.h"

namespace engine {
namespace {
// Bitwise and branch-free: this runs for every transform above the colliders on every query.
bool SamePose(const auto& a, const auto& b) {
  using Words = std::array<uint32_t, 10>;
  // Three words of position, four of rotation, three of scale. Comparing bits makes 0.0 and -0.0
  // differ, which merely costs a refresh.
  static_assert(sizeof(a) == sizeof(Words));
  Words x = std::bit_cast<Words>(a), y = std::bit_cast<Words>(b);
  uint32_t diff = 0;
  for (std::size_t i = 0; i < x.size(); ++i) diff |= x[i] ^ y[i];
  return diff == 0;
}
}  // namespace

SceneObject* RaycastHit2D::Object() const { return collider ? &collider->Object() : nullptr; }

Physics2D::Physics2D(Runtime& runtime) : runtime_(runtime) { runtime_.AddSystem(FramePhase::Bodies, *this); }

Physics2D::~Physics2D() {
  runtime_.RemoveSystem(*this);
  // A collider that outlives this object then finds null in its destructor and does not call back.
  for (BoxCollider2D* c : colliders_) c->physics_ = nullptr;
  for (Rigidbody2D* b : bodies_)
    if (b) b->physics_ = nullptr;
}

void Physics2D::Add(BoxCollider2D& collider) {
  collider.physics_ = this;
  collider.shapeIndex_ = static_cast<int>(colliders_.size());
  colliders_.push_back(&collider);
  shapes_.emplace_back();
  boxes_.emplace_back();
  structureDirty_ = true;
}

void Physics2D::Remove(BoxCollider2D& collider) {
  collider.physics_ = nullptr;
  auto it = std::find(colliders_.begin(), colliders_.end(), &collider);
  if (it == colliders_.end()) return;
  auto at = it - colliders_.begin();
  shapes_.erase(shapes_.begin() + at);
  boxes_.erase(boxes_.begin() + at);
  colliders_.erase(it);
  // Erasing keeps creation order but shifts later colliders down: removing slot 1 of 4 turns
  // indices 2 and 3 into 1 and 2.
  for (std::size_t i = static_cast<std::size_t>(at); i < colliders_.size(); ++i)
    colliders_[i]->shapeIndex_ = static_cast<int>(i);
  collider.shapeIndex_ = -1;
  structureDirty_ = true;
}

void Physics2D::MarkDirty(BoxCollider2D& collider) {
  // An unregistered collider has index -1 and is skipped. Several changes between two queries cost
  // one recomputation, in the next Sync.
  if (collider.shapeIndex_ >= 0) shapes_[static_cast<std::size_t>(collider.shapeIndex_)].dirty = true;
}

void Physics2D::Add(Rigidbody2D& body) {
  body.physics_ = this;
  bodies_.push_back(&body);
}

void Physics2D::Remove(Rigidbody2D& body) {
  body.physics_ = nullptr;
  // The slot is nulled, not erased, so that a removal while Step walks the list shifts nothing;
  // Step drops the nulls afterwards.
  std::replace(bodies_.begin(), bodies_.end(), &body, static_cast<Rigidbody2D*>(nullptr));
}

void Physics2D::Step(Runtime& runtime) {
  float dt = runtime.time.deltaTime;
  // Bodies created while stepping wait for the next frame.
  for (std::size_t i = 0, n = bodies_.size(); i < n; ++i) {
    // Fetched by index each time, since a body added during Advance can reallocate the vector.
    Rigidbody2D* b = bodies_[i];
    if (b && b->IsActiveAndEnabled()) b->Advance(dt, gravity);
  }
  std::erase(bodies_, nullptr);
}

// Lays out one node per distinct object among the colliders' objects and their ancestors. New
// nodes hold default poses and identity matrices, so SyncNodes(true) must follow before worlds_ is
// used.
void Physics2D::Rebuild() {
  nodes_.clear();
  std::unordered_map<SceneObject*, int> index;
  // Parents are inserted before their children, so one pass in order composes world matrices.
  auto insert = [&](auto& self, SceneObject* object) -> int {
    auto it = index.find(object);
    if (it != index.end()) return it->second;
    int parentNode = object->Parent() ? self(self, object->Parent()) : -1;
    Node node;
    node.pointer = object;
    node.parent = object->Parent();
    node.object = object;
    node.parentNode = parentNode;
    nodes_.push_back(node);
    int at = static_cast<int>(nodes_.size()) - 1;
    index[object] = at;
    return at;
  };
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    Shape& shape = shapes_[i];
    shape.collider = colliders_[i];
    shape.node = insert(insert, &colliders_[i]->Object());
    shape.dirty = true;
    nodes_[static_cast<std::size_t>(shape.node)].holdsCollider = true;
  }
  worlds_.assign(nodes_.size(), glm::mat4(1));
  structureDirty_ = false;
}

// Returns false as soon as the recorded tree no longer matches the scene. Matrices may then be
// half updated, so the caller has to rebuild.
bool Physics2D::SyncNodes(bool all) {
  constexpr std::size_t kAhead = 4;  // objects lie scattered: ask for their transforms a few nodes early
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    if (i + kAhead < nodes_.size() && nodes_[i + kAhead].holdsCollider)
      __builtin_prefetch(&nodes_[i + kAhead].pointer->transform);
    Node& n = nodes_[i];
    // A registered collider keeps its object alive; other objects may have gone since the last query.
    SceneObject* object = n.holdsCollider ? n.pointer : n.object.Get();
    if (!object || object->Parent() != n.parent) return false;
    const Transform& t = object->transform;
    Pose now{t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
    // A parent refreshed in this pass already bears the current count, so a move at the root
    // reaches grandchildren whose own local poses did not change.
    bool parentChanged =
        n.parentNode >= 0 && nodes_[static_cast<std::size_t>(n.parentNode)].changedAt == syncCount_;
    if (!all && !parentChanged && SamePose(now, n.pose)) continue;
    n.pose = now;
    n.changedAt = syncCount_;
    glm::mat4 local = t.LocalMatrix();
    worlds_[i] = n.parentNode >= 0 ? worlds_[static_cast<std::size_t>(n.parentNode)] * local : local;
  }
  return true;
}

void Physics2D::Sync() {
  // Incremented first, so marks left by earlier syncs do not read as changes in this one.
  ++syncCount_;
  bool all = structureDirty_;
  if (structureDirty_) Rebuild();
  if (!SyncNodes(all)) {
    // An object was re-parented or is gone: lay the tree out again.
    Rebuild();
    SyncNodes(true);
  }
  for (std::size_t i = 0; i < shapes_.size(); ++i) {
    Shape& s = shapes_[i];
    if (!s.dirty && nodes_[static_cast<std::size_t>(s.node)].changedAt != syncCount_) continue;
    s.dirty = false;
    const BoxCollider2D& c = *s.collider;
    const glm::mat4& m = worlds_[static_cast<std::size_t>(s.node)];
    s.center = glm::vec2(m * glm::vec4(c.offset_, 0, 1));
    // The half-axes carry rotation and scale: size (4, 2), unrotated at scale 1, gives (2, 0) and
    // (0, 1). Their determinant, 2 here, is a quarter of the area; near zero there is no usable
    // inverse.
    s.axisX = glm::vec2(m[0]) * (c.size_.x * 0.5f);
    s.axisY = glm::vec2(m[1]) * (c.size_.y * 0.5f);
    float det = s.axisX.x * s.axisY.y - s.axisY.x * s.axisX.y;
    s.solid = std::abs(det) > 1e-12f;
    if (s.solid) s.inverse = glm::inverse(glm::mat2(s.axisX, s.axisY));
    // Gives the tightest upright bounds: a 2 by 2 box turned 45 degrees has axes (0.71, 0.71) and
    // (-0.71, 0.71), so it reaches about 1.41 each way.
    glm::vec2 extent = glm::abs(s.axisX) + glm::abs(s.axisY);
    // A box without area gets empty bounds, so the scans skip it.
    boxes_[i] = s.solid ? Box{s.center - extent, s.center + extent} : Box{glm::vec2(1), glm::vec2(-1)};
  }
}

bool Physics2D::Accepts(const BoxCollider2D& collider, LayerMask mask) const {
  // All is tested apart because Contains refuses layers from 32 on; this way unfiltered queries
  // still find objects there.
  return collider.IsActiveAndEnabled() && !collider.IsPendingDestroy() &&
         (mask == LayerMask::All() || mask.Contains(collider.Object().layer));
}

int Physics2D::OverlapPointAll(glm::vec2 point, std::vector<BoxCollider2D*>& out, LayerMask mask) {
  out.clear();
  Sync();
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    const Box& b = boxes_[i];
    if (point.x < b.min.x || point.x > b.max.x || point.y < b.min.y || point.y > b.max.y) continue;
    const Shape& s = shapes_[i];
    // A turned box does not fill its bounds, so the point is checked again in box coordinates,
    // where both parts within 1 means inside.
    glm::vec2 local = s.inverse * (point - s.center);
    if (std::abs(local.x) > 1 || std::abs(local.y) > 1) continue;
    if (Accepts(*colliders_[i], mask)) out.push_back(colliders_[i]);
  }
  return static_cast<int>(out.size());
}

std::vector<BoxCollider2D*> Physics2D::OverlapPointAll(glm::vec2 point, LayerMask mask) {
  std::vector<BoxCollider2D*> out;
  OverlapPointAll(point, out, mask);
  return out;
}

BoxCollider2D* Physics2D::OverlapPoint(glm::vec2 point, LayerMask mask) {
  // Same test as OverlapPointAll, but the scan ends at the first accepted collider.
  Sync();
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    const Box& b = boxes_[i];
    if (point.x < b.min.x || point.x > b.max.x || point.y < b.min.y || point.y > b.max.y) continue;
    const Shape& s = shapes_[i];
    glm::vec2 local = s.inverse * (point - s.center);
    if (std::abs(local.x) <= 1 && std::abs(local.y) <= 1 && Accepts(*colliders_[i], mask))
      return colliders_[i];
  }
  return nullptr;
}

bool Physics2D::MayHit(std::size_t index, glm::vec2 origin, glm::vec2 invDir, float maxDistance) const {
  const Box& b = boxes_[index];
  float enter = 0, exit = maxDistance;
  for (int axis = 0; axis < 2; ++axis) {
    // The ray does not move along this axis, so the origin alone decides; multiplying infinity by
    // a zero distance would give NaN.
    if (std::isinf(invDir[axis])) {
      if (origin[axis] < b.min[axis] || origin[axis] > b.max[axis]) return false;
      continue;
    }
    float t0 = (b.min[axis] - origin[axis]) * invDir[axis], t1 = (b.max[axis] - origin[axis]) * invDir[axis];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    exit = std::min(exit, t1);
    if (enter > exit) return false;
  }
  return true;
}

bool Physics2D::Cast(std::size_t index, glm::vec2 origin, glm::vec2 dir, float maxDistance,
                     RaycastHit2D& hit) const {
  const Shape& s = shapes_[index];
  if (!s.solid) return false;
  // In the box's own coordinates the box is [-1, 1]^2; the map is affine, so distances along the ray carry
  // over.
  glm::vec2 o = s.inverse * (origin - s.center);
  glm::vec2 d = s.inverse * dir;
  // No edge is crossed when the ray starts inside, so the normal simply faces back along it.
  if (std::abs(o.x) <= 1 && std::abs(o.y) <= 1) {
    hit = {colliders_[index], origin, -dir, 0};
    return true;
  }
  float enter = 0, exit = maxDistance;
  int enterAxis = -1;
  for (int axis = 0; axis < 2; ++axis) {
    if (d[axis] == 0) {
      if (std::abs(o[axis]) > 1) return false;
      continue;
    }
    // From o.x = -3 with d.x = 1 the ray enters at 2 and leaves at 4; a maxDistance of 1 caps exit
    // at 1, and it misses.
    float t0 = (-1 - o[axis]) / d[axis], t1 = (1 - o[axis]) / d[axis];
    if (t0 > t1) std::swap(t0, t1);
    // The later of the two entries is where the ray meets the box, so its axis tells which edge
    // was hit.
    if (t0 > enter) {
      enter = t0;
      enterAxis = axis;
    }
    exit = std::min(exit, t1);
    if (enter > exit) return false;
  }
  if (enterAxis < 0) return false;
  glm::vec2 localNormal(0);
  localNormal[enterAxis] = d[enterAxis] > 0 ? -1.0f : 1.0f;
  // The inverse transpose keeps the normal perpendicular to the edge even when a parent's uneven
  // scale shears the box.
  glm::vec2 normal = glm::transpose(s.inverse) * localNormal;
  float length = glm::length(normal);
  hit = {colliders_[index], origin + dir * enter, length > 0 ? normal / length : -dir, enter};
  return true;
}

int Physics2D::RaycastAll(glm::vec2 origin, glm::vec2 direction, std::vector<RaycastHit2D>& out,
                          float distance, LayerMask mask) {
  out.clear();
  float length = glm::length(direction);
  // The negated comparison turns away NaN as well as negative distances.
  if (length == 0 || !(distance >= 0)) return 0;
  // With unit length, hit distances are in world units however long the given direction was.
  glm::vec2 dir = direction / length;
  glm::vec2 invDir(1 / dir.x, 1 / dir.y);
  Sync();
  RaycastHit2D hit;
  for (std::size_t i = 0; i < colliders_.size(); ++i)
    if (MayHit(i, origin, invDir, distance) && Cast(i, origin, dir, distance, hit) &&
        Accepts(*colliders_[i], mask)) {
      // Insertion keeps equal distances in creation order; hits are few.
      auto at = std::upper_bound(out.begin(), out.end(), hit.distance,
                                 [](float d, const RaycastHit2D& h) { return d < h.distance; });
      out.insert(at, hit);
    }
  return static_cast<int>(out.size());
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(glm::vec2 origin, glm::vec2 direction, float distance,
                                                LayerMask mask) {
  std::vector<RaycastHit2D> out;
  RaycastAll(origin, direction, out, distance, mask);
  return out;
}

RaycastHit2D Physics2D::Raycast(glm::vec2 origin, glm::vec2 direction, float distance, LayerMask mask) {
  RaycastHit2D best;
  float length = glm::length(direction);
  if (length == 0 || !(distance >= 0)) return best;
  glm::vec2 dir = direction / length;
  glm::vec2 invDir(1 / dir.x, 1 / dir.y);
  Sync();
  RaycastHit2D hit;
  // The strict comparison keeps the earliest created collider among equal distances, matching the
  // first entry of RaycastAll.
  for (std::size_t i = 0; i < colliders_.size(); ++i)
    if (MayHit(i, origin, invDir, distance) && Cast(i, origin, dir, distance, hit) &&
        Accepts(*colliders_[i], mask) && (!best.collider || hit.distance < best.distance))
      best = hit;
  return best;
}

}  // namespace engine
