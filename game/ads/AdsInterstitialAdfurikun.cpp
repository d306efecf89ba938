/*
 * Loads an interstitial at the start, shows it on request once loaded, and hands its close to the
 * base class from Update.
 */
#include "game/ads/AdsInterstitialAdfurikun.h"

#include "engine/ads/AdRequest.h"
#include "engine/ads/AdService.h"
#include "engine/core/Runtime.h"

void AdsInterstitialAdfurikun::Start() { LoadNewInterstitialAd(); }

void AdsInterstitialAdfurikun::LoadNewInterstitialAd() {
  auto& service = Rt().Service<engine::AdService>();
  _interstitialAd = service.CreateInterstitialAd(service.Settings().interstitialUnit);
  // Both handlers are attached before LoadAd, so an event raised during loading finds them.
  openingSubscription_ = _interstitialAd->onAdOpening.Subscribe([this] { HandleOnAdOpening(); });
  closedSubscription_ = _interstitialAd->onAdClosed.Subscribe([this] { HandleOnAdClosed(); });
  engine::AdRequest request = engine::AdRequest::Builder().Build();
  _interstitialAd->LoadAd(request);
}

void AdsInterstitialAdfurikun::OnDestroyed() {
  // The subscriptions end first, so that nothing raised by Destroy reaches this component.
  openingSubscription_.Reset();
  closedSubscription_.Reset();
  if (_interstitialAd) _interstitialAd->Destroy();
}

bool AdsInterstitialAdfurikun::IsEnablePlay() { return _interstitialAd && _interstitialAd->IsLoaded(); }

void AdsInterstitialAdfurikun::Show() {
  if (IsEnablePlay()) _interstitialAd->Show();
}

void AdsInterstitialAdfurikun::HandleOnAdOpening() {}

void AdsInterstitialAdfurikun::HandleOnAdClosed() { doneFlag = true; }

void AdsInterstitialAdfurikun::Update() {
  // exchange reads and clears in one step; a close arriving between a separate read and clear
  // would be lost.
  if (doneFlag.exchange(false)) onAdClose("", "");
}
