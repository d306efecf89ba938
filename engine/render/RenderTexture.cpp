/*
 * Ties a camera to the image it draws into through a CameraTarget component on the camera's
 * object, and keeps the camera's target size in step with that image.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/render/CameraTarget.h"

namespace engine {
namespace {
CameraTarget* Find(const Camera& camera) {
  for (CameraTarget* t : camera.Object().GetComponents<CameraTarget>())
    if (t->camera.Get() == &camera) return t;
  return nullptr;
}
}  // namespace

// A size below 1 is raised to 1, so no texture is ever asked for with an empty side.
RenderTexture::RenderTexture(int width, int height, bool depthBuffer)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), depthBuffer_(depthBuffer) {}

void RenderTexture::AttachTo(Camera& camera, std::shared_ptr<RenderTexture> texture) {
  CameraTarget* target = Find(camera);
  if (!target) {
    if (!texture) return;
    target = &camera.Object().AddComponent<CameraTarget>();
    target->camera = &camera;
  }
  // Detaching sets both sizes to 0 and leaves the component in place with no texture, ready for
  // the next attach. The sizes are read before `texture` is moved from below.
  camera.targetWidth = texture ? texture->Width() : 0;
  camera.targetHeight = texture ? texture->Height() : 0;
  target->texture = std::move(texture);
}

std::shared_ptr<RenderTexture> RenderTexture::Of(const Camera& camera) {
  CameraTarget* target = Find(camera);
  return target ? target->texture : nullptr;
}

}  // namespace engine
