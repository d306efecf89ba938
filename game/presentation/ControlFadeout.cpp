/*
 * Only sets up the hand-over; the created copy does the switching in its own updates.
 */
#include "game/presentation/ControlFadeout.h"

#include "engine/core/Runtime.h"
#include "game/presentation/RenderBackground.h"

void ControlFadeout::Fadeout(engine::SceneObject* prev, engine::SceneObject* current) {
  if (!current || !renderBackground) return;
  engine::SceneObject& copy = Rt().Instantiate(*renderBackground, glm::vec3(0), glm::quat(1, 0, 0, 0));
  auto* background = copy.GetComponent<RenderBackground>();
  if (!background) return;
  // RenderBackground::Start reads cameraObj, so it has to be set before that runs.
  background->cameraObj = renderCameraObj;
  background->SetFadeTarget(prev, current);
}
