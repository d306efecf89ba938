#pragma once
// The ready-go message before the extra time: the lanes stand still while the time text fills up to the extra
// seconds.
#include "game/play/SequenceMessage.h"

class SequenceExtraReadyGo : public SequenceMessage {
 public:
  void OnStateEnter(engine::StateMachine& machine, const engine::StateInfo& state) override;
  void OnStateUpdate(engine::StateMachine& machine, const engine::StateInfo& state) override;
  void OnStateExit(engine::StateMachine& machine, const engine::StateInfo& state) override;
  /// Shows the integer part of the extra seconds times `progress`.
  void UpdateTime(engine::StateMachine& machine, float progress);
};
