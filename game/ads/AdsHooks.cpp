#include "game/ads/AdsHooks.h"

#include "engine/anim/StateMachine.h"
#include "game/core/GlobalParam.h"
#include "game/play/ControlSequence.h"
#include "game/sound/ControlSound.h"

namespace {
void RealPauseBGM() {
  if (ControlSound* sound = GlobalParam::controlSound()) sound->PauseBGM();
}
void RealSetTrigger(ControlSequence& sequence, const std::string& trigger) {
  if (auto* machine = sequence.GetComponent<engine::StateMachine>()) machine->SetTrigger(trigger);
}
}  // namespace

std::function<void()> AdsHooks::pauseBGM = RealPauseBGM;
std::function<void(ControlSequence&, const std::string&)> AdsHooks::setTrigger = RealSetTrigger;

void AdsHooks::Restore() {
  pauseBGM = RealPauseBGM;
  setTrigger = RealSetTrigger;
}

void AdsHooks::PauseBGM() {
  if (pauseBGM) pauseBGM();
}

void AdsHooks::SetTrigger(ControlSequence* sequence, const std::string& trigger) {
  if (sequence && setTrigger) setTrigger(*sequence, trigger);
}
