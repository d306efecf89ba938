/*
 * Computes UI rectangles on demand from anchors, pivot and size delta, and keeps children in place
 * when a rectangle changes. No rectangle is cached: LocalRect climbs through ParentRect each time.
 * Setters therefore take the old rectangle before they change a field, then hand the old and new
 * ones down the tree. Canvas, world and screen queries refresh the canvas before they read any
 * matrix, while the AsLaidOut variants leave that to the caller.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/Check.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

RectTransform& RectTransform::Of(SceneObject& object) {
  if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
  return object.AddComponent<RectTransform>();
}

RectTransform& RectTransform::CreateChild(SceneObject& parent, std::string name) {
  return Of(parent.AddChild(std::move(name)));
}

Rect RectTransform::RectIn(Rect parent, glm::vec2 amin, glm::vec2 amax, glm::vec2 pivot,
                           glm::vec2 sizeDelta) {
  // A parent 200 wide with anchors 0 to 1 and a size delta of -20 gives a width of 180, and a
  // pivot of 0.5 then puts x at -90.
  glm::vec2 size = glm::vec2(parent.width, parent.height) * (amax - amin) + sizeDelta;
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

glm::vec2 RectTransform::AnchorPoint(Rect parent, glm::vec2 amin, glm::vec2 amax, glm::vec2 pivot) {
  // The point that anchored positions are measured from. For a parent with x -100 and width 200,
  // anchors 0 to 1 and pivot 0.25 give -50.
  return glm::vec2(parent.x, parent.y) + glm::vec2(parent.width, parent.height) * glm::mix(amin, amax, pivot);
}

Rect RectTransform::ParentRect() const {
  SceneObject* parent = Object().Parent();
  RectTransform* rt = parent ? parent->GetComponent<RectTransform>() : nullptr;
  // With an empty parent the anchors have no effect: the size is the size delta and the anchored
  // position is the local position.
  return rt ? rt->LocalRect() : Rect{};
}

Rect RectTransform::LocalRect() const {
  return RectIn(ParentRect(), anchorMin_, anchorMax_, pivot_, sizeDelta_);
}

glm::vec2 RectTransform::Size() const {
  Rect r = LocalRect();
  return {r.width, r.height};
}

glm::vec2 RectTransform::AnchoredPosition() const {
  // Derived from the transform rather than stored, so moving the object directly changes it.
  return glm::vec2(GetTransform().LocalPosition()) -
         AnchorPoint(ParentRect(), anchorMin_, anchorMax_, pivot_);
}

void RectTransform::SetLocalXY(glm::vec2 p) {
  Transform& t = GetTransform();
  t.SetLocalPosition({p.x, p.y, t.LocalPosition().z});
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
  Rect before = LocalRect();
  // Has to be read before the anchors change, since it is measured from them. In a parent spanning
  // -100 to 100, going from anchor 0.5 to 0 moves an object at x 30 to -70, still 30 from its
  // anchor.
  glm::vec2 anchored = AnchoredPosition();
  anchorMin_ = min;
  anchorMax_ = max;
  SetLocalXY(AnchorPoint(ParentRect(), anchorMin_, anchorMax_, pivot_) + anchored);
  LayOutChildren(before);
}

void RectTransform::SetPivot(glm::vec2 pivot) {
  Rect before = LocalRect();
  glm::vec2 anchored = AnchoredPosition();
  // With the anchors together the object stays where it is and the rectangle shifts round it: at
  // width 100, going from pivot 0.5 to 0 moves its left edge from -50 to 0.
  pivot_ = pivot;
  SetLocalXY(AnchorPoint(ParentRect(), anchorMin_, anchorMax_, pivot_) + anchored);
  LayOutChildren(before);
}

void RectTransform::SetSizeDelta(glm::vec2 sizeDelta) {
  Rect before = LocalRect();
  // The anchor point does not depend on the size delta, so the object itself need not move, only
  // its children.
  sizeDelta_ = sizeDelta;
  LayOutChildren(before);
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
  SetLocalXY(AnchorPoint(ParentRect(), anchorMin_, anchorMax_, pivot_) + position);
}

void RectTransform::SetSize(glm::vec2 size) {
  Rect parent = ParentRect();
  // Solves RectIn for the size delta: a size of 150 in a parent 200 wide with anchors 0 to 1 needs
  // -50.
  SetSizeDelta(size - glm::vec2(parent.width, parent.height) * (anchorMax_ - anchorMin_));
}

void RectTransform::LayOutChildren(Rect before) {
  Rect now = LocalRect();
  if (now == before) return;
  // Children without a rectangle are passed over with all below them, as a rectangle under such an
  // object sees an empty parent and does not depend on this one.
  for (SceneObject* child : Object().Children())
    if (auto* rt = child->GetComponent<RectTransform>()) rt->LayOutIn(before, now);
}

void RectTransform::LayOutIn(Rect parentBefore, Rect parentNow) {
  // AnchoredPosition() would measure against the parent's new rectangle, so the old one is passed
  // in. A child anchored to the right edge at -10 goes from x 90 to 140 when that edge moves from
  // 100 to 150.
  glm::vec2 anchored =
      glm::vec2(GetTransform().LocalPosition()) - AnchorPoint(parentBefore, anchorMin_, anchorMax_, pivot_);
  Rect mineBefore = RectIn(parentBefore, anchorMin_, anchorMax_, pivot_, sizeDelta_);
  SetLocalXY(AnchorPoint(parentNow, anchorMin_, anchorMax_, pivot_) + anchored);
  Rect mineNow = RectIn(parentNow, anchorMin_, anchorMax_, pivot_, sizeDelta_);
  // A child whose anchors are together keeps its size, and the layout pass ends there because
  // nothing below it is affected.
  if (mineNow == mineBefore) return;
  for (SceneObject* child : Object().Children())
    if (auto* rt = child->GetComponent<RectTransform>()) rt->LayOutIn(mineBefore, mineNow);
}

Canvas* RectTransform::GetCanvas() const { return Canvas::Outermost(Object()); }

glm::mat4 RectTransform::ToCanvas(const Canvas*& canvas) const {
  canvas = GetCanvas();
  const SceneObject* stop = canvas ? &canvas->Object() : nullptr;
  glm::mat4 m(1);
  // Stops short of the canvas object, so the result is in the canvas's local units. With no canvas
  // the climb takes in every ancestor up to the root.
  for (const SceneObject* o = &Object(); o && o != stop; o = o->Parent()) m = o->transform.LocalMatrix() * m;
  return m;
}

namespace {
Rect Bounds2D(const glm::mat4& m, Rect r) {
  glm::vec2 lo(1e30f), hi(-1e30f);
  // All four corners are needed, since a rotation can make any of them the extreme one.
  for (glm::vec2 c : {glm::vec2(r.x, r.y), glm::vec2(r.x + r.width, r.y), glm::vec2(r.x, r.y + r.height),
                      glm::vec2(r.x + r.width, r.y + r.height)}) {
    glm::vec2 p(m * glm::vec4(c, 0, 1));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}
}  // namespace

Rect RectTransform::CanvasRect() const {
  if (Canvas* c = GetCanvas()) c->Refresh();
  const Canvas* canvas = nullptr;
  glm::mat4 m = ToCanvas(canvas);
  Rect r = Bounds2D(m, LocalRect());
  if (canvas) {
    Rect whole = RectTransform::Of(canvas->Object()).LocalRect();
    // Moves the origin from the canvas's pivot to its bottom-left corner: on a canvas 1080 wide
    // with pivot 0.5, whole.x is -540 and a point at 0 becomes 540.
    r.x -= whole.x;
    r.y -= whole.y;
  }
  return r;
}

void RectTransform::GetWorldCorners(glm::vec3 out[4]) const {
  if (Canvas* canvas = GetCanvas()) canvas->Refresh();
  CornersAsLaidOut(out);
}

void RectTransform::CornersAsLaidOut(glm::vec3 out[4]) const {
  glm::mat4 m = GetTransform().LocalToWorld();
  Rect r = LocalRect();
  const glm::vec2 local[4] = {
      {r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
  for (int i = 0; i < 4; ++i) out[i] = glm::vec3(m * glm::vec4(local[i], 0, 1));
}

Rect RectTransform::WorldRect() const {
  if (Canvas* canvas = GetCanvas()) canvas->Refresh();
  return BoundsAsLaidOut();
}

Rect RectTransform::WorldRectAsLaidOut() const {
#ifndef NDEBUG
  // Checked in debug builds only; with NDEBUG defined, a canvas that was not refreshed gives
  // outdated bounds without notice.
  const Canvas* canvas = GetCanvas();
  ENGINE_CHECK(!canvas || canvas->LaidOut(),
               "the canvas changed since it was laid out: call Canvas::Refresh before WorldRectAsLaidOut, or "
               "ask WorldRect");
#endif
  return BoundsAsLaidOut();
}

Rect RectTransform::BoundsAsLaidOut() const {
  glm::vec3 corners[4];
  CornersAsLaidOut(corners);
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (auto& c : corners) {
    lo = glm::min(lo, glm::vec2(c));
    hi = glm::max(hi, glm::vec2(c));
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Rect RectTransform::ScreenRect() const {
  if (Canvas* canvas = GetCanvas()) {
    // The canvas bounds are already axis-aligned, so two opposite corners are enough here.
    Rect r = CanvasRect();
    glm::vec2 lo = canvas->CanvasToScreenPoint({r.x, r.y});
    glm::vec2 hi = canvas->CanvasToScreenPoint({r.x + r.width, r.y + r.height});
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
  // Off a canvas the corners go through the main camera one by one, as its view may turn or skew
  // the rectangle. Without a main camera the result is empty.
  Camera* camera = Camera::Main(Rt());
  if (!camera) return {};
  glm::vec3 corners[4];
  GetWorldCorners(corners);
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (auto& c : corners) {
    glm::vec2 s(camera->WorldToScreenPoint(c));
    lo = glm::min(lo, s);
    hi = glm::max(hi, s);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

glm::vec3 RectTransform::WorldPosition() const {
  if (Canvas* canvas = GetCanvas()) canvas->Refresh();
  return GetTransform().Position();
}

void RectTransform::SetWorldPosition(glm::vec3 world) {
  // The ancestors have to be in place first, as the world point is reached relative to them.
  if (Canvas* canvas = GetCanvas()) canvas->Refresh();
  GetTransform().SetPosition(world);
}

void RectTransform::SetWorldPosition(glm::vec2 world) {
  SetWorldPosition(glm::vec3(world, WorldPosition().z));
}

bool RectTransform::ScreenPointToLocalPoint(glm::vec2 screen, glm::vec2& local) const {
  if (Canvas* c = GetCanvas()) c->Refresh();
  const Canvas* canvas = nullptr;
  glm::mat4 m = ToCanvas(canvas);
  if (!canvas) return false;
  Rect whole = RectTransform::Of(canvas->Object()).LocalRect();
  // Goes from the corner-based units back to the canvas's local ones, the reverse of the shift in
  // CanvasRect.
  glm::vec2 onCanvas = canvas->ScreenToCanvasPoint(screen) + glm::vec2(whole.x, whole.y);
  // The view looks along the canvas's +z: follow that line into the rectangle's plane.
  glm::mat4 inv = glm::inverse(m);
  glm::vec3 o(inv * glm::vec4(onCanvas, 0, 1));
  // The w of 0 keeps translation out, as this is a direction and not a point.
  glm::vec3 d(inv * glm::vec4(0, 0, 1, 0));
  // The line runs along the plane and never meets it; `local` is left untouched.
  if (std::abs(d.z) < 1e-6f) return false;
  // Steps to where z is 0: with o.z 4 and d.z 2, that is two lengths of d back from o.
  glm::vec3 p = o - d * (o.z / d.z);
  local = glm::vec2(p);
  return true;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
  glm::vec2 p;
  if (!ScreenPointToLocalPoint(screen, p)) return false;
  Rect r = LocalRect();
  // Edges count as inside, so a point on a shared edge is in both neighbours, while an empty
  // rectangle contains nothing.
  return r.width > 0 && r.height > 0 && p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y &&
         p.y <= r.y + r.height;
}

}  // namespace engine
