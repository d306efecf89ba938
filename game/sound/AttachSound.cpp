/*
 * Hands the listed sounds to the shared ControlSound, from the enable hook and from a click
 * listener added in Start. The controller is looked up on each play, and without one nothing
 * sounds.
 */
#include "game/sound/AttachSound.h"

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/core/GlobalParam.h"

void AttachSound::Play() {
  ControlSound* sound = GlobalParam::controlSound(Rt());
  if (!sound) return;
  for (ControlSound::SEType n : seArray) sound->Play(n);
  for (ControlSound::VoiceType n : voiceArray) sound->Play(n);
}

void AttachSound::OnEnabled() {
  if (playOnAwake) Play();
}

void AttachSound::Start() {
  auto* button = GetComponent<engine::Button>();
  if (!button) return;
  // The button may outlive this component.
  engine::Ref<AttachSound> self(this);
  button->onClick.AddListener([self] {
    if (AttachSound* s = self.Get()) s->Play();
  });
}
