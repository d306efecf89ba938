#pragma once
// One kind of sound: the children of this object are its sounds, one per member of the kind's
// enumeration, each with an audio source (or none, for silence).
#include <vector>

#include "engine/EnumReflect.h"
#include "engine/core/Component.h"

class ControlSoundCell : public engine::Component {
 public:
  ENGINE_NESTED_ENUM(SoundCellType, Single, SingleLoop, Multi)
  ENGINE_NESTED_ENUM(CommandType, Play, Stop, Pause)

  /// Single: one sound at a time, restarted when asked again. SingleLoop: one sound at a time, left
  /// running when asked again. Multi: sounds overlap.
  SoundCellType cellType = SoundCellType::Single;
  /// Child index of the sound last asked for; -1 for none.
  int nowPlay = -1;

  void Play(int n);
  /// Plays (from the start), stops or pauses the sound `nowPlay`, if that child has an audio source.
  void SetActiveSound(CommandType commandType);
  /// The player's volume for this kind of sound (0..1), over each sound's own level; also while playing.
  void SetVolume(float volume);
  float Volume() const { return volume_; }

 private:
  float volume_ = 1;
  std::vector<float> ownLevels_;  // each sound's level as built, taken on the first SetVolume
};
