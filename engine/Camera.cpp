#include "engine/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/Runtime.h"

namespace engine {
namespace {
std::vector<Camera*>& Live() {
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

Camera* Camera::Main() {
  for (Camera* c : Live())
    if (c->isMain && c->IsActiveAndEnabled()) return c;
  return nullptr;
}

void Camera::OnEnabled() { Live().push_back(this); }
void Camera::OnDisabled() { std::erase(Live(), this); }

int Camera::PixelWidth() const { return targetWidth > 0 ? targetWidth : Rt().screen.width; }
int Camera::PixelHeight() const { return targetHeight > 0 ? targetHeight : Rt().screen.height; }

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
  const Transform& t = GetTransform();
  float halfH = orthographicSize;
  float halfW = orthographicSize * Aspect();
  float nx = screen.x / PixelWidth() * 2 - 1;
  float ny = screen.y / PixelHeight() * 2 - 1;
  glm::quat r = t.Rotation();
  return t.Position() + r * glm::vec3(nx * halfW, ny * halfH, screen.z);
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
  const Transform& t = GetTransform();
  glm::vec3 local = glm::inverse(t.Rotation()) * (world - t.Position());
  float halfH = orthographicSize;
  float halfW = orthographicSize * Aspect();
  return {(local.x / halfW + 1) * 0.5f * PixelWidth(), (local.y / halfH + 1) * 0.5f * PixelHeight(), local.z};
}

}  // namespace engine
