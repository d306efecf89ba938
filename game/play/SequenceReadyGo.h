#pragma once
// The ready-go message before the timed game: sets the game's speed from the stage's time and counts the play
// for the interstitial pacing.
#include "game/play/SequenceMessage.h"

class SequenceReadyGo : public SequenceMessage {
 public:
  void OnStateEnter(engine::StateMachine& machine, const engine::StateInfo& state) override;
};
