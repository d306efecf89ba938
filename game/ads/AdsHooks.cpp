#include "game/ads/AdsHooks.h"

std::function<void()> AdsHooks::pauseBGM;
std::function<void(ControlSequence&, const std::string&)> AdsHooks::setTrigger;

void AdsHooks::PauseBGM() {
  if (pauseBGM) pauseBGM();
}

void AdsHooks::SetTrigger(ControlSequence* sequence, const std::string& trigger) {
  if (sequence && setTrigger) setTrigger(*sequence, trigger);
}
