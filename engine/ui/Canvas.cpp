/*
 * Fits a root canvas to its camera's pixel rectangle and view. The rectangle and reference
 * resolution give a scale factor, that gives the size in UI units, and that gives the world size
 * of a unit. Refresh writes the results into the object's rectangle and transform, then stores a
 * snapshot of inputs and results; LaidOut compares a fresh snapshot with it to skip needless work.
 * The point conversions compute from the current camera and do not depend on Refresh.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Camera* Canvas::GetCamera() const {
  if (Camera* c = worldCamera.Get()) return c;
  return Camera::Main(Rt());
}

bool Canvas::IsRootCanvas() const {
  for (const SceneObject* o = Object().Parent(); o; o = o->Parent())
    if (o->GetComponent<Canvas>()) return false;
  return true;
}

// The walk goes on to the top of the tree and overwrites earlier finds, so the highest canvas
// wins.
Canvas* Canvas::Outermost(const SceneObject& object) {
  Canvas* found = nullptr;
  for (const SceneObject* o = &object; o; o = o->Parent())
    if (auto* c = o->GetComponent<Canvas>()) found = c;
  return found;
}

namespace {
Rect PixelRectOf(const Canvas& canvas, const Camera* camera) {
  if (camera) return camera->PixelRect();
  return {0, 0, float(canvas.Rt().screen.width), float(canvas.Rt().screen.height)};
}

// Blends the two ratios as logarithms. A 540 by 1920 view of a 1080 by 1920 reference has logs -1
// and 0, so a match of 0.5 gives 2 to the power -0.5, about 0.71. Empty sizes give 1, which keeps
// the logarithms and later divisions defined.
float ScaleFactorFor(const Canvas& canvas, Rect px) {
  const glm::vec2 reference = canvas.referenceResolution;
  if (px.width <= 0 || px.height <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
  float logW = std::log2(px.width / reference.x);
  float logH = std::log2(px.height / reference.y);
  return std::exp2(logW + (logH - logW) * canvas.matchWidthOrHeight);
}

glm::vec2 SizeFor(const Canvas& canvas, Rect px) {
  return glm::vec2(px.width, px.height) / ScaleFactorFor(canvas, px);
}

// The orthographic size is half the view's height: 5 over a canvas 1000 units high gives 0.01.
float WorldPerUnitFor(const Camera* camera, glm::vec2 size) {
  if (!camera || size.y <= 0) return 1;
  return 2 * camera->orthographicSize / size.y;
}
}  // namespace

Rect Canvas::PixelRect() const { return PixelRectOf(*this, GetCamera()); }

float Canvas::ScaleFactor() const { return ScaleFactorFor(*this, PixelRect()); }

glm::vec2 Canvas::Size() const { return SizeFor(*this, PixelRect()); }

float Canvas::WorldPerUnit() const {
  Camera* c = GetCamera();
  return WorldPerUnitFor(c, SizeFor(*this, PixelRectOf(*this, c)));
}

glm::vec2 Canvas::ScreenToCanvasPoint(glm::vec2 screen) const {
  Rect px = PixelRect();
  return (screen - glm::vec2(px.x, px.y)) / ScaleFactor();
}

glm::vec2 Canvas::CanvasToScreenPoint(glm::vec2 canvas) const {
  Rect px = PixelRect();
  return glm::vec2(px.x, px.y) + canvas * ScaleFactor();
}

Canvas::Layout Canvas::LayoutNow(const Camera* camera, Rect pixels, const RectTransform& rect) const {
  Layout now;
  now.camera = camera;
  // The copies are not bounds-checked: the values put below must add up to the 53 floats of the
  // array, so change both together.
  float* at = now.values.data();
  auto put = [&](const auto& value) {
    static_assert(sizeof value % sizeof(float) == 0);
    std::memcpy(at, &value, sizeof value);
    at += sizeof value / sizeof(float);
  };
  put(pixels);
  put(referenceResolution);
  put(matchWidthOrHeight);
  put(planeDistance);
  // Without a camera or a parent, their values as if at rest, so that every layout fills the same places.
  const Transform* view = camera ? &camera->GetTransform() : nullptr;
  put(camera ? camera->orthographicSize : 0.0f);
  put(view ? view->Position() : glm::vec3(0));
  put(view ? view->Rotation() : glm::quat(1, 0, 0, 0));
  const Transform& t = Object().transform;
  const Transform* parent = t.Parent();
  put(parent ? parent->LocalToWorld() : glm::mat4(1));
  put(parent ? parent->Rotation() : glm::quat(1, 0, 0, 0));
  put(parent ? parent->LossyScale() : glm::vec3(1));
  put(rect.Pivot());
  put(rect.SizeDelta());
  put(t.LocalPosition());
  put(t.LocalRotation());
  put(t.LocalScale());
  return now;
}

void Canvas::Refresh() const {
  // Runs before every UI query: most find the layout as it was.
  if (LaidOut()) return;
  RectTransform& rt = RectTransform::Of(Object());
  Camera* camera = GetCamera();
  const Rect px = PixelRectOf(*this, camera);
  const glm::vec2 size = SizeFor(*this, px);
  if (rt.SizeDelta() != size) rt.SetSizeDelta(size);
  // Without a camera only the size is set; position, rotation and scale stay as they were.
  if (!camera) {
    laidOut_ = LayoutNow(camera, px, rt);
    return;
  }
  glm::vec2 pivot = rt.Pivot();
  Transform& t = Object().transform;
  t.SetPosition(
      camera->ScreenToWorldPoint({px.x + pivot.x * px.width, px.y + pivot.y * px.height, planeDistance}));
  t.SetRotation(camera->GetTransform().Rotation());
  float s = WorldPerUnitFor(camera, size);
  glm::vec3 scale(s);
  if (Transform* parent = t.Parent()) {
    glm::vec3 ps = parent->LossyScale();
    // Divides out the parent's scale so the world scale comes to s: 0.01 under a parent scaled by
    // 2 becomes 0.005. A zero axis keeps s to avoid dividing by zero.
    for (int i = 0; i < 3; ++i) scale[i] = ps[i] != 0 ? s / ps[i] : s;
  }
  t.SetLocalScale(scale);
  // Taken after the writes, since the snapshot includes the values just set; an earlier one would
  // not match next time.
  laidOut_ = LayoutNow(camera, px, rt);
}

// Nested canvases always count as laid out, so Refresh leaves their transforms alone.
bool Canvas::LaidOut() const {
  if (!IsRootCanvas()) return true;
  Camera* camera = GetCamera();
  return laidOut_ && *laidOut_ == LayoutNow(camera, PixelRectOf(*this, camera), RectTransform::Of(Object()));
}

void Canvas::OnCreated() {
  RectTransform::Of(Object());
  Rt().Service<EventSystem>();
}

void Canvas::OnEnabled() {
  Rt().Service<EventSystem>().AddCanvas(*this);
  Refresh();
}

void Canvas::OnDisabled() {
  if (auto* events = Rt().FindService<EventSystem>()) events->RemoveCanvas(*this);
}

}  // namespace engine
