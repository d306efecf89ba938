/*
 * Runs the timed part of the play. Entry starts the playable, the stage's music and the lanes;
 * each update works out the time left from the state's own length and progress, so no separate
 * timer is kept. The length comes from the speed that the ready-go state set beforehand.
 */
#include "game/play/SequenceGame.h"

#include <algorithm>
#include <string>

#include "engine/anim/StateMachine.h"
#include "game/core/GlobalParam.h"
#include "game/data/StageDataCell.h"
#include "game/lanes/LaneFolder.h"
#include "game/play/ControlSequence.h"
#include "game/sound/ControlSound.h"

void SequenceGame::OnStateEnter(engine::StateMachine& machine, const engine::StateInfo& state) {
  SequenceBase::OnStateEnter(machine, state);
  ControlSequence* sequence = Sequence(machine);
  if (!sequence) return;
  sequence->StartPlayable();
  if (ControlSound* sound = GlobalParam::controlSound(machine.Rt()); sound && sequence->stageCell)
    sound->Play(sequence->stageCell->bgm);
  // Releases the lanes that SequenceExtraReadyGo halted; without this they would stand still
  // through the extra time.
  if (sequence->laneFolder) sequence->laneFolder->SetAnimStop(false);
}

void SequenceGame::OnStateUpdate(engine::StateMachine& machine, const engine::StateInfo& state) {
  SequenceBase::OnStateUpdate(machine, state);
  ControlSequence* sequence = Sequence(machine);
  if (!sequence) return;
  // A hair over the float error of 1 / (1 / game_time), so that the full time shows as itself.
  constexpr float kTolerance = 1e-3f;
  // With a length of 60 and a progress of 0.25 this gives 45.001, shown as 45. A length that came
  // out as 59.99999 would start at 59 without the tolerance.
  const int remaining = static_cast<int>(state.length * (1.0f - state.normalizedTime) + kTolerance);
  // Progress can pass 1 before the state is left, which makes the remainder negative; the text
  // then stays at 0.
  SetText(sequence->timeText(), std::to_string(std::max(remaining, 0)));
}
