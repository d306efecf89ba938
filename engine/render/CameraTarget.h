#pragma once
// Which render texture a camera draws into; it lives on the camera's object, so it goes with it.
// Set through RenderTexture::AttachTo.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {

class Camera;
class RenderTexture;

class CameraTarget : public Component {
 public:
  Ref<Camera> camera;
  std::shared_ptr<RenderTexture> texture;
};

}  // namespace engine
