#include "game/ads/AdsInterstitialBase.h"

#include "game/ads/AdsHooks.h"
#include "game/play/ControlSequence.h"

bool AdsInterstitialBase::IsEnablePlay() { return false; }

void AdsInterstitialBase::Show() { AdsHooks::PauseBGM(); }

void AdsInterstitialBase::onPrepareSuccess(const std::string&) {}

void AdsInterstitialBase::onStartPlaying(const std::string&, const std::string&) {}

void AdsInterstitialBase::onFinishedPlaying(const std::string&, const std::string&) {}

void AdsInterstitialBase::onFailedPlaying(const std::string&, const std::string&) {}

void AdsInterstitialBase::onAdClose(const std::string&, const std::string&) {
  AdsHooks::SetTrigger(controlSequence.Get(), "Exit");
}
