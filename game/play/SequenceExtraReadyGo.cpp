/*
 * Prepares the extra time while a message is shown. Entry derives the speed of the extra game from
 * the stage's extra seconds and halts the lanes; each update then raises the time text with the
 * state's progress, and exit writes the final value. The lanes stay halted until SequenceGame's
 * entry releases them.
 */
#include "game/play/SequenceExtraReadyGo.h"

#include <string>

#include "engine/anim/StateMachine.h"
#include "game/core/GlobalParam.h"
#include "game/core/MyDebug.h"
#include "game/data/StageDataCell.h"
#include "game/lanes/LaneFolder.h"
#include "game/play/ControlSequence.h"

void SequenceExtraReadyGo::OnStateEnter(engine::StateMachine& machine, const engine::StateInfo& state) {
  SequenceMessage::OnStateEnter(machine, state);
  ControlSequence* sequence = Sequence(machine);
  if (!sequence) return;
  if (sequence->stageCell) {
    const int extraTime = sequence->stageCell->ex_game_time;
    MyDebug* debug = GlobalParam::debugData(machine.Rt());
    const bool instantly = debug && debug->gameSpeed == MyDebug::GameSpeed::EndInstantly;
    // The speed is the reciprocal of the seconds: 30 gives 1/30, so a state lasting one second at
    // speed 1 lasts 30. The cast matters, since an integer division would give 0. EndInstantly
    // leaves the speed at 1.
    machine.SetFloat(ControlSequence::kExtraGameSpeed,
                     instantly ? 1.0f : 1.0f / static_cast<float>(extraTime));
    SetText(sequence->timeText(), std::to_string(extraTime));
  }
  if (sequence->laneFolder) sequence->laneFolder->SetAnimStop(true);
}

void SequenceExtraReadyGo::OnStateUpdate(engine::StateMachine& machine, const engine::StateInfo& state) {
  SequenceMessage::OnStateUpdate(machine, state);
  UpdateTime(machine, state.normalizedTime);
}

void SequenceExtraReadyGo::OnStateExit(engine::StateMachine& machine, const engine::StateInfo& state) {
  SequenceMessage::OnStateExit(machine, state);
  // The last update may come short of the end: at 0.98 of 30 seconds the text reads 29. Writing
  // progress 1 here makes it finish on 30.
  UpdateTime(machine, 1);
}

void SequenceExtraReadyGo::UpdateTime(engine::StateMachine& machine, float progress) {
  ControlSequence* sequence = Sequence(machine);
  if (!sequence || !sequence->stageCell) return;
  // The cast drops the fraction, so a second shows only once it is fully reached.
  const int shown = static_cast<int>(static_cast<float>(sequence->stageCell->ex_game_time) * progress);
  SetText(sequence->timeText(), std::to_string(shown));
}
