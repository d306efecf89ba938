/*
 * Finds the sound controller through the machine's runtime at each entry; without one the state is
 * entered silently.
 */
#include "game/sound/AttachStateSound.h"

#include "engine/anim/StateMachine.h"
#include "game/core/GlobalParam.h"

void AttachStateSound::OnStateEnter(engine::StateMachine& machine, const engine::StateInfo&) {
  ControlSound* sound = GlobalParam::controlSound(machine.Rt());
  if (!sound) return;
  for (ControlSound::BGMType n : bgmArray) sound->Play(n);
  for (ControlSound::VoiceType n : voiceArray) sound->Play(n);
}
