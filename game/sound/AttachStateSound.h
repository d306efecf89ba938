#pragma once
// Plays listed music, then listed voices, when its state is entered. Every play-state behaviour derives
// from it; an override of OnStateEnter calls AttachStateSound::OnStateEnter first.
#include <vector>

#include "engine/anim/StateBehaviour.h"
#include "game/sound/ControlSound.h"

class AttachStateSound : public engine::StateBehaviour {
 public:
  std::vector<ControlSound::BGMType> bgmArray;
  std::vector<ControlSound::VoiceType> voiceArray;

  void OnStateEnter(engine::StateMachine& machine, const engine::StateInfo& state) override;
};
