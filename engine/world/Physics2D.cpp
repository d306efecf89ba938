#include "engine/world/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/SceneObject.h"
#include "engine/world/BoxCollider2D.h"
#include "engine/world/Rigidbody2D.h"

namespace engine {

SceneObject* RaycastHit2D::Object() const { return collider ? &collider->Object() : nullptr; }

Physics2D::Physics2D(Runtime& runtime) : runtime_(runtime) { runtime_.AddSystem(FramePhase::Bodies, *this); }

Physics2D::~Physics2D() {
  runtime_.RemoveSystem(*this);
  for (BoxCollider2D* c : colliders_) c->physics_ = nullptr;
  for (Rigidbody2D* b : bodies_)
    if (b) b->physics_ = nullptr;
}

Physics2D& Physics2D::Current() { return Runtime::Current().Service<Physics2D>(); }

void Physics2D::Add(BoxCollider2D& collider) {
  collider.physics_ = this;
  colliders_.push_back(&collider);
  shapes_.emplace_back();
  structureDirty_ = true;
}

void Physics2D::Remove(BoxCollider2D& collider) {
  collider.physics_ = nullptr;
  auto it = std::find(colliders_.begin(), colliders_.end(), &collider);
  if (it == colliders_.end()) return;
  shapes_.erase(shapes_.begin() + (it - colliders_.begin()));
  colliders_.erase(it);
  structureDirty_ = true;
}

void Physics2D::Add(Rigidbody2D& body) {
  body.physics_ = this;
  bodies_.push_back(&body);
}

void Physics2D::Remove(Rigidbody2D& body) {
  body.physics_ = nullptr;
  std::replace(bodies_.begin(), bodies_.end(), &body, static_cast<Rigidbody2D*>(nullptr));
}

void Physics2D::Step(Runtime& runtime) {
  float dt = runtime.time.deltaTime;
  // Bodies created while stepping wait for the next frame.
  for (std::size_t i = 0, n = bodies_.size(); i < n; ++i) {
    Rigidbody2D* b = bodies_[i];
    if (b && b->IsActiveAndEnabled()) b->Advance(dt, gravity);
  }
  std::erase(bodies_, nullptr);
}

void Physics2D::Rebuild() {
  nodes_.clear();
  std::unordered_map<SceneObject*, int> index;
  // Parents are inserted before their children, so one pass in order composes world matrices.
  auto insert = [&](auto& self, SceneObject* object) -> int {
    auto it = index.find(object);
    if (it != index.end()) return it->second;
    int parentNode = object->Parent() ? self(self, object->Parent()) : -1;
    Node node;
    node.object = object;
    node.parent = object->Parent();
    node.parentNode = parentNode;
    nodes_.push_back(node);
    int at = static_cast<int>(nodes_.size()) - 1;
    index[object] = at;
    return at;
  };
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    shapes_[i].node = insert(insert, &colliders_[i]->Object());
    shapes_[i].dirty = true;
  }
  for (Node& n : nodes_) n.changed = true;
  structureDirty_ = false;
}

bool Physics2D::SyncNodes() {
  for (Node& n : nodes_) {
    SceneObject* object = n.object.Get();
    if (!object || object->Parent() != n.parent) return false;
    const Transform& t = object->transform;
    glm::vec3 p = t.LocalPosition(), s = t.LocalScale();
    glm::quat r = t.LocalRotation();
    bool parentChanged = n.parentNode >= 0 && nodes_[n.parentNode].changed;
    bool moved = p != n.position || s != n.scale || r != n.rotation;
    n.changed = n.changed || moved || parentChanged;
    if (!n.changed) continue;
    n.position = p;
    n.rotation = r;
    n.scale = s;
    glm::mat4 local = t.LocalMatrix();
    n.world = n.parentNode >= 0 ? nodes_[n.parentNode].world * local : local;
  }
  return true;
}

void Physics2D::Sync() {
  if (structureDirty_) Rebuild();
  if (!SyncNodes()) {
    // An object was re-parented or is gone: lay the tree out again (every node reads as changed).
    Rebuild();
    SyncNodes();
  }
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    const BoxCollider2D& c = *colliders_[i];
    Shape& s = shapes_[i];
    const Node& n = nodes_[s.node];
    if (!s.dirty && !n.changed && s.size == c.size && s.offset == c.offset) continue;
    s.dirty = false;
    s.size = c.size;
    s.offset = c.offset;
    const glm::mat4& m = n.world;
    s.center = glm::vec2(m * glm::vec4(c.offset, 0, 1));
    s.axisX = glm::vec2(m[0]) * (c.size.x * 0.5f);
    s.axisY = glm::vec2(m[1]) * (c.size.y * 0.5f);
    float det = s.axisX.x * s.axisY.y - s.axisY.x * s.axisX.y;
    s.solid = std::abs(det) > 1e-12f;
    if (s.solid) s.inverse = glm::inverse(glm::mat2(s.axisX, s.axisY));
    glm::vec2 extent = glm::abs(s.axisX) + glm::abs(s.axisY);
    s.min = s.center - extent;
    s.max = s.center + extent;
  }
  for (Node& n : nodes_) n.changed = false;
}

bool Physics2D::Accepts(const BoxCollider2D& collider, LayerMask mask) const {
  return collider.IsActiveAndEnabled() && !collider.IsPendingDestroy() &&
         (mask == LayerMask::All() || mask.Contains(collider.Object().layer));
}

int Physics2D::OverlapPointAll(glm::vec2 point, std::vector<BoxCollider2D*>& out, LayerMask mask) {
  out.clear();
  Sync();
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    const Shape& s = shapes_[i];
    if (!s.solid || point.x < s.min.x || point.x > s.max.x || point.y < s.min.y || point.y > s.max.y) continue;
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
  Sync();
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    const Shape& s = shapes_[i];
    if (!s.solid || point.x < s.min.x || point.x > s.max.x || point.y < s.min.y || point.y > s.max.y) continue;
    glm::vec2 local = s.inverse * (point - s.center);
    if (std::abs(local.x) <= 1 && std::abs(local.y) <= 1 && Accepts(*colliders_[i], mask)) return colliders_[i];
  }
  return nullptr;
}

bool Physics2D::Cast(std::size_t index, glm::vec2 origin, glm::vec2 dir, float maxDistance, RaycastHit2D& hit) const {
  const Shape& s = shapes_[index];
  if (!s.solid) return false;
  // In the box's own coordinates the box is [-1, 1]^2; the map is affine, so distances along the ray carry over.
  glm::vec2 o = s.inverse * (origin - s.center);
  glm::vec2 d = s.inverse * dir;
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
    float t0 = (-1 - o[axis]) / d[axis], t1 = (1 - o[axis]) / d[axis];
    if (t0 > t1) std::swap(t0, t1);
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
  glm::vec2 normal = glm::transpose(s.inverse) * localNormal;
  float length = glm::length(normal);
  hit = {colliders_[index], origin + dir * enter, length > 0 ? normal / length : -dir, enter};
  return true;
}

int Physics2D::RaycastAll(glm::vec2 origin, glm::vec2 direction, std::vector<RaycastHit2D>& out, float distance,
                          LayerMask mask) {
  out.clear();
  float length = glm::length(direction);
  if (length == 0 || !(distance >= 0)) return 0;
  glm::vec2 dir = direction / length;
  Sync();
  RaycastHit2D hit;
  for (std::size_t i = 0; i < colliders_.size(); ++i)
    if (Cast(i, origin, dir, distance, hit) && Accepts(*colliders_[i], mask)) out.push_back(hit);
  std::stable_sort(out.begin(), out.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
    return a.distance < b.distance;
  });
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
  Sync();
  RaycastHit2D hit;
  for (std::size_t i = 0; i < colliders_.size(); ++i)
    if (Cast(i, origin, dir, distance, hit) && Accepts(*colliders_[i], mask) &&
        (!best.collider || hit.distance < best.distance))
      best = hit;
  return best;
}

}  // namespace engine
