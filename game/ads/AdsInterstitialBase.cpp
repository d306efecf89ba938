/*
 * Supplies the defaults of a provider with nothing to play and passes an ad's close through
 * AdsHooks to the play controller.
 */
#include "game/ads/AdsInterstitialBase.h"

#include "engine/core/Runtime.h"
#include "game/ads/AdsHooks.h"
#include "game/play/ControlSequence.h"

bool AdsInterstitialBase::IsEnablePlay() { return false; }

void AdsInterstitialBase::Show() { Rt().Service<AdsHooks>().PauseBGM(); }

void AdsInterstitialBase::onPrepareSuccess(const std::string&) {}

void AdsInterstitialBase::onStartPlaying(const std::string&, const std::string&) {}

void AdsInterstitialBase::onFinishedPlaying(const std::string&, const std::string&) {}

void AdsInterstitialBase::onFailedPlaying(const std::string&, const std::string&) {}

void AdsInterstitialBase::onAdClose(const std::string&, const std::string&) {
  // SetTrigger accepts a null controller and then does nothing; the two string arguments are
  // ignored.
  Rt().Service<AdsHooks>().SetTrigger(controlSequence.Get(), "Exit");
}
