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

Canvas* Canvas::RootCanvas() {
  Canvas* root = this;
  for (const SceneObject* o = Object().Parent(); o; o = o->Parent())
    if (auto* c = o->GetComponent<Canvas>()) root = c;
  return root;
}

Rect Canvas::PixelRect() const {
  if (Camera* c = GetCamera()) return c->PixelRect();
  return {0, 0, float(Rt().screen.width), float(Rt().screen.height)};
}

float Canvas::ScaleFactor() const {
  Rect px = PixelRect();
  if (px.width <= 0 || px.height <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  float logW = std::log2(px.width / referenceResolution.x);
  float logH = std::log2(px.height / referenceResolution.y);
  return std::exp2(logW + (logH - logW) * matchWidthOrHeight);
}

glm::vec2 Canvas::Size() const {
  Rect px = PixelRect();
  return glm::vec2(px.width, px.height) / ScaleFactor();
}

float Canvas::WorldPerUnit() const {
  Camera* c = GetCamera();
  glm::vec2 size = Size();
  if (!c || size.y <= 0) return 1;
  return 2 * c->orthographicSize / size.y;
}

glm::vec2 Canvas::ScreenToCanvasPoint(glm::vec2 screen) const {
  Rect px = PixelRect();
  return (screen - glm::vec2(px.x, px.y)) / ScaleFactor();
}

glm::vec2 Canvas::CanvasToScreenPoint(glm::vec2 canvas) const {
  Rect px = PixelRect();
  return glm::vec2(px.x, px.y) + canvas * ScaleFactor();
}

void Canvas::Refresh() const {
  if (!IsRootCanvas()) return;
  RectTransform& rt = RectTransform::Of(Object());
  glm::vec2 size = Size();
  if (rt.SizeDelta() != size) rt.SetSizeDelta(size);
  Camera* camera = GetCamera();
  if (!camera) return;
  Rect px = camera->PixelRect();
  glm::vec2 pivot = rt.Pivot();
  Transform& t = Object().transform;
  t.SetPosition(
      camera->ScreenToWorldPoint({px.x + pivot.x * px.width, px.y + pivot.y * px.height, planeDistance}));
  t.SetRotation(camera->GetTransform().Rotation());
  float s = WorldPerUnit();
  glm::vec3 scale(s);
  if (Transform* parent = t.Parent()) {
    glm::vec3 ps = parent->LossyScale();
    for (int i = 0; i < 3; ++i) scale[i] = ps[i] != 0 ? s / ps[i] : s;
  }
  t.SetLocalScale(scale);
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
