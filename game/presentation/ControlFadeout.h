#pragma once
// Starts snapshot hand-overs: a copy of the snapshot template (a RenderBackground with a sprite renderer)
// pictures what renderCameraObj's camera sees while one object is switched off and another on behind it.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"

class ControlFadeout : public engine::Component {
 public:
  engine::TemplateRef renderBackground;  // the snapshot template
  engine::Ref<engine::SceneObject> renderCameraObj;

  /// Nothing without `current`.
  void Fadeout(engine::SceneObject* prev, engine::SceneObject* current);
};
