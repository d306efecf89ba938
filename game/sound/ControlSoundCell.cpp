#include "game/sound/ControlSoundCell.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"

void ControlSoundCell::Play(int n) {
  switch (cellType) {
    case SoundCellType::SingleLoop:
      if (n == nowPlay) return;
      [[fallthrough]];
    case SoundCellType::Single:
      SetActiveSound(CommandType::Stop);
      break;
    case SoundCellType::Multi:
      break;
  }
  nowPlay = n;
  SetActiveSound(CommandType::Play);
}

void ControlSoundCell::SetActiveSound(CommandType commandType) {
  engine::SceneObject* child = nowPlay >= 0 ? Object().GetChild(nowPlay) : nullptr;
  auto* audio = child ? child->GetComponent<engine::AudioSource>() : nullptr;
  if (!audio) return;
  switch (commandType) {
    case CommandType::Play:
      audio->Play();
      break;
    case CommandType::Stop:
      audio->Stop();
      break;
    case CommandType::Pause:
      audio->Pause();
      break;
  }
}
