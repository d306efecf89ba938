/*
 * Forwards both calls to replaceable functions, whose defaults look up their target at each call
 * and do nothing when it is missing.
 */
#include "game/ads/AdsHooks.h"

#include "engine/anim/StateMachine.h"
#include "engine/core/Runtime.h"
#include "game/core/GlobalParam.h"
#include "game/play/ControlSequence.h"
#include "game/sound/ControlSound.h"

// The default pauseBGM keeps a reference to the runtime, which must outlive it.
AdsHooks::AdsHooks(engine::Runtime& runtime)
    : pauseBGM([&runtime] {
        if (ControlSound* sound = GlobalParam::controlSound(runtime)) sound->PauseBGM();
      }),
      setTrigger([](ControlSequence& sequence, const std::string& trigger) {
        if (auto* machine = sequence.GetComponent<engine::StateMachine>()) machine->SetTrigger(trigger);
      }) {}

void AdsHooks::PauseBGM() {
  if (pauseBGM) pauseBGM();
}

void AdsHooks::SetTrigger(ControlSequence* sequence, const std::string& trigger) {
  if (sequence && setTrigger) setTrigger(*sequence, trigger);
}
