#pragma once
// Starts snapshot hand-overs: a copy of the snapshot template (a RenderBackground with a sprite renderer)
// pictures what renderCameraObj's camera sees while one object is switched off and another on behind it.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/Template.h"

class ControlFadeout : public engine::Component {
 public:
  engine::TemplateRef renderBackground;  // the snapshot template
  engine::Ref<engine::SceneObject> renderCameraObj;

  /// Nothing without `current`.
  void Fadeout(engine::SceneObject* prev, engine::SceneObject* current);
};
