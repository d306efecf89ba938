/*
 * Plays the child at the requested index and remembers it in nowPlay, which SetActiveSound uses to
 * find its target. The cell type decides whether the previous sound is stopped first, left running
 * or overlapped.
 */
#include "game/sound/ControlSoundCell.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"

void ControlSoundCell::Play(int n) {
  switch (cellType) {
    case SoundCellType::SingleLoop:
      if (n == nowPlay) return;
      [[fallthrough]];
    case SoundCellType::Single:
      // Must run before nowPlay changes, because it stops whichever child nowPlay still names.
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

void ControlSoundCell::SetVolume(float volume) {
  const std::vector<engine::SceneObject*> children = Object().Children();
  // Levels are remembered before scaling so that volumes do not compound: a sound built at 0.8
  // goes to 0.4 at volume 0.5 and returns to 0.8 at volume 1.
  if (ownLevels_.size() != children.size()) {
    ownLevels_.clear();
    for (engine::SceneObject* child : children) {
      auto* audio = child->GetComponent<engine::AudioSource>();
      ownLevels_.push_back(audio ? audio->volume : 1.0f);
    }
  }
  volume_ = volume;
  for (std::size_t i = 0; i < children.size(); ++i)
    if (auto* audio = children[i]->GetComponent<engine::AudioSource>())
      audio->volume = ownLevels_[i] * volume;
}
