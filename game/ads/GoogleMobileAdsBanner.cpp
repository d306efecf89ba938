/*
 * Creates a banner view at start, requests its ad and remembers when that ad has loaded.
 */
#include "game/ads/GoogleMobileAdsBanner.h"

#include "engine/ads/AdRequest.h"
#include "engine/ads/AdService.h"
#include "engine/core/Runtime.h"

void GoogleMobileAdsBanner::Start() {
  _bannerView = Rt().Service<engine::AdService>().CreateBannerView(
      androidId, isRectangle ? engine::AdSize::MediumRectangle : engine::AdSize::Banner, bannerAdPosition);
  engine::AdRequest request = engine::AdRequest::Builder().Build();
  // Subscribed before the load is requested, so that an early loaded event is not missed.
  loadedSubscription_ = _bannerView->onAdLoaded.Subscribe([this] { HandleLoaded(); });
  _bannerView->LoadAd(request);
  if (isAwakeHidden) _bannerView->Hide();
}

void GoogleMobileAdsBanner::HandleLoaded() { _isLoadDone = true; }

void GoogleMobileAdsBanner::OnDestroyed() {
  // The subscription ends before the view it belongs to is destroyed.
  loadedSubscription_.Reset();
  if (_bannerView) _bannerView->Destroy();
}
