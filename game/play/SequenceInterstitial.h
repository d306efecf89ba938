#pragma once
// Shows an interstitial every few plays before the play returns to the map.
#include "game/play/SequenceBase.h"

class SequenceInterstitial : public SequenceBase {
 public:
  void OnStateEnter(engine::StateMachine& machine, const engine::StateInfo& state) override;
};
