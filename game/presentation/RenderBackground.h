#pragma once
// A still picture of what cameraObj's camera sees, taken in this object's second frame and shown full
// height on its sprite renderer; in that frame prevObj (and the camera) go off and currentObj comes on, so
// the switch happens behind the picture.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

namespace engine {
class RenderTexture;
}

class RenderBackground : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> cameraObj;
  std::shared_ptr<engine::RenderTexture> renderTex;
  engine::Ref<engine::SceneObject> prevObj;
  engine::Ref<engine::SceneObject> currentObj;
  int count = 0;

  void SetFadeTarget(engine::SceneObject* prev, engine::SceneObject* current);

  void Start() override;
  void Update() override;

 private:
  void TakeSnapshot();
};
