#pragma once
// Plays listed effects and voices when its object becomes active (if `playOnAwake`) and on every click of
// the button on the same object.
#include <vector>

#include "engine/core/Component.h"
#include "game/sound/ControlSound.h"

class AttachSound : public engine::Component {
 public:
  bool playOnAwake = true;
  std::vector<ControlSound::SEType> seArray;
  std::vector<ControlSound::VoiceType> voiceArray;

  /// The effects in order, then the voices in order.
  void Play();

  void OnEnabled() override;
  void Start() override;
};
