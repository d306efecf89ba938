/*
 * Keeps each runtime's list of enabled cameras and does the orthographic maths between screen,
 * viewport and world. Cameras enter the list in OnEnabled and leave it in OnDisabled; Main and
 * AllCameras read it. The conversions all rest on PixelRect, and the culling tests combine layer
 * masks with an overlap test in the camera's own plane.
 */
#include "engine/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {
namespace {
// A runtime's enabled cameras, in the order they were enabled.
struct LiveCameras {
  explicit LiveCameras(Runtime&) {}
  std::vector<Camera*> cameras;
};

std::vector<Camera*>& Live(Runtime& runtime) { return runtime.Service<LiveCameras>().cameras; }
}  // namespace

Camera* Camera::Main(Runtime& runtime) {
  // The order of enabling decides between several main cameras; depth is not looked at.
  for (Camera* c : Live(runtime))
    if (c->isMain && c->IsActiveAndEnabled()) return c;
  return nullptr;
}

std::vector<Camera*> Camera::AllCameras(Runtime& runtime) {
  std::vector<Camera*> out;
  for (Camera* c : Live(runtime))
    if (c->IsActiveAndEnabled()) out.push_back(c);
  // The sort must be stable, because cameras of equal depth keep the order in which they were
  // enabled.
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return out;
}

void Camera::OnEnabled() { Live(Rt()).push_back(this); }
void Camera::OnDisabled() { std::erase(Live(Rt()), this); }

int Camera::TargetWidth() const { return targetWidth > 0 ? targetWidth : Rt().screen.width; }
int Camera::TargetHeight() const { return targetHeight > 0 ? targetHeight : Rt().screen.height; }

Rect Camera::PixelRect() const {
  float w = float(TargetWidth()), h = float(TargetHeight());
  Rect v = viewportRect;
  float x0 = std::clamp(v.x, 0.0f, 1.0f), y0 = std::clamp(v.y, 0.0f, 1.0f);
  // The edges are clamped, not the size, so a viewport partly off the target shrinks: x = -0.25
  // with width 1 on a target 1080 wide gives x = 0 and width 810.
  float x1 = std::clamp(v.x + v.width, 0.0f, 1.0f), y1 = std::clamp(v.y + v.height, 0.0f, 1.0f);
  return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

int Camera::PixelWidth() const { return static_cast<int>(PixelRect().width + 0.5f); }
int Camera::PixelHeight() const { return static_cast<int>(PixelRect().height + 0.5f); }

float Camera::Aspect() const {
  Rect r = PixelRect();
  // An empty rectangle counts as square, which avoids a division by zero.
  return r.height > 0 ? r.width / r.height : 1.0f;
}

glm::vec3 Camera::ScreenToViewportPoint(glm::vec3 screen) const {
  Rect r = PixelRect();
  return {r.width > 0 ? (screen.x - r.x) / r.width : 0, r.height > 0 ? (screen.y - r.y) / r.height : 0,
          screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(glm::vec3 viewport) const {
  Rect r = PixelRect();
  return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
  const Transform& t = GetTransform();
  glm::vec3 v = ScreenToViewportPoint(screen);
  float halfH = orthographicSize;
  float halfW = orthographicSize * Aspect();
  // Maps 0..1 to -1..1 and scales by the half extents. With size 9.6 on 1080 x 1920 pixels, halfW
  // is 5.4, so the right edge lies 5.4 units from the centre. The z value passes through as the
  // distance along the camera's forward axis.
  return t.Position() + t.Rotation() * glm::vec3((v.x * 2 - 1) * halfW, (v.y * 2 - 1) * halfH, screen.z);
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
  const Transform& t = GetTransform();
  glm::vec3 local = glm::inverse(t.Rotation()) * (world - t.Position());
  float halfH = orthographicSize;
  float halfW = orthographicSize * Aspect();
  return ViewportToScreenPoint({(local.x / halfW + 1) * 0.5f, (local.y / halfH + 1) * 0.5f, local.z});
}

// These are corners of the view, not sorted bounds: with the camera turned by 180 degrees, ViewMin
// is larger than ViewMax. ViewRect holds for any turn.
glm::vec2 Camera::ViewMin() const { return glm::vec2(ViewportToWorldPoint({0, 0, 0})); }
glm::vec2 Camera::ViewMax() const { return glm::vec2(ViewportToWorldPoint({1, 1, 0})); }

Rect Camera::ViewRect() const {
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (glm::vec3 corner : {glm::vec3(0, 0, 0), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(1, 1, 0)}) {
    glm::vec2 p(ViewportToWorldPoint(corner));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool Camera::Culls(const SceneObject& object, std::string_view sortingLayer) const {
  int layer = object.layer;
  // The range test comes first because shifting a 32-bit mask by 32 or more, or by a negative
  // count, is undefined. A layer outside 0..31 is culled.
  bool inMask = layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1u) != 0;
  if (!inMask) return true;
  if (sortingLayers.empty()) return false;
  return std::find(sortingLayers.begin(), sortingLayers.end(), sortingLayer) == sortingLayers.end();
}

bool Camera::Sees(const SceneObject& object, std::string_view sortingLayer, const Bounds& worldBounds) const {
  if (Culls(object, sortingLayer)) return false;
  // Compare in the camera's own plane, so that a turned or shaken camera still culls correctly.
  const Transform& t = GetTransform();
  glm::quat inv = glm::inverse(t.Rotation());
  glm::vec3 lo = worldBounds.Min(), hi = worldBounds.Max();
  glm::vec2 a(1e30f), b(-1e30f);
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose the corner: i = 5 takes hi.x, lo.y and hi.z. All eight are needed,
    // since after a turn any of them can be the outermost.
    glm::vec3 corner(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
    glm::vec2 local(inv * (corner - t.Position()));
    a = glm::min(a, local);
    b = glm::max(b, local);
  }
  float halfH = orthographicSize, halfW = orthographicSize * Aspect();
  // Touching edges count as seen. Depth is not tested, so bounds behind the camera can pass too.
  return a.x <= halfW && b.x >= -halfW && a.y <= halfH && b.y >= -halfH;
}

bool Camera::AnySees(Runtime& runtime, const SceneObject& object, std::string_view sortingLayer,
                     const Bounds& worldBounds) {
  for (Camera* c : AllCameras(runtime))
    if (c->Sees(object, sortingLayer, worldBounds)) return true;
  return false;
}

void Camera::CopyFrom(const Camera& other) {
  if (&other == this) return;
  orthographicSize = other.orthographicSize;
  backgroundColor = other.backgroundColor;
  depth = other.depth;
  targetWidth = other.targetWidth;
  targetHeight = other.targetHeight;
  viewportRect = other.viewportRect;
  cullingMask = other.cullingMask;
  sortingLayers = other.sortingLayers;
  Transform& t = GetTransform();
  t.SetPosition(other.GetTransform().Position());
  // The pose is copied in world space, so the two cameras may have different parents.
  t.SetRotation(other.GetTransform().Rotation());
  Object().layer = other.Object().layer;
}

}  // namespace engine
