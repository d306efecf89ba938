#include "game/sound/AttachStateSound.h"

#include "game/core/GlobalParam.h"

void AttachStateSound::OnStateEnter(engine::StateMachine&, const engine::StateInfo&) {
  ControlSound* sound = GlobalParam::controlSound();
  if (!sound) return;
  for (ControlSound::BGMType n : bgmArray) sound->Play(n);
  for (ControlSound::VoiceType n : voiceArray) sound->Play(n);
}
