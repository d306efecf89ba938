/*
 * Sets up the timed game while the ready-go message is shown: the game's speed and the first time
 * text come from the stage cell. It also raises the interstitial count that SequenceInterstitial
 * tests and resets.
 */
#include "game/play/SequenceReadyGo.h"

#include <string>

#include "engine/anim/StateMachine.h"
#include "game/core/GlobalParam.h"
#include "game/core/MyDebug.h"
#include "game/core/PlayerMisc.h"
#include "game/data/StageDataCell.h"
#include "game/play/ControlSequence.h"

void SequenceReadyGo::OnStateEnter(engine::StateMachine& machine, const engine::StateInfo& state) {
  SequenceMessage::OnStateEnter(machine, state);
  ControlSequence* sequence = Sequence(machine);
  MyDebug* debug = GlobalParam::debugData(machine.Rt());
  if (sequence && sequence->stageCell) {
    const int gameTime = sequence->stageCell->game_time;
    const bool instantly = debug && debug->gameSpeed == MyDebug::GameSpeed::EndInstantly;
    // A game_time of 60 gives a speed of 1/60, which stretches a one-second state to a minute;
    // EndInstantly keeps it at one second.
    machine.SetFloat(ControlSequence::kGameSpeed, instantly ? 1.0f : 1.0f / static_cast<float>(gameTime));
    SetText(sequence->timeText(), std::to_string(gameTime));
  }
  // Outside the stage check, so a play counts even without a stage cell.
  if (PlayerMisc* misc = GlobalParam::playerMisc(machine.Rt())) ++misc->interstitialCount;
}
