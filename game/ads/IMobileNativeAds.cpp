/*
 * Requests native ads once and hands the delivered list from the SDK's callback to the game
 * through a locked buffer.
 */
#include "game/ads/IMobileNativeAds.h"

#include "engine/ads/AdService.h"
#include "engine/core/Runtime.h"

void IMobileNativeAds::Start() {
  loader_ = Rt().Service<engine::AdService>().CreateNativeAdLoader(partnerId, androidMediaId, androidSpotId);
  loadedSubscription_ = loader_->onAdsLoaded.Subscribe([this](const engine::NativeAdLoader::AdList& ads) {
    std::lock_guard lock(deliveredMutex_);
    delivered_ = ads;
    // Raised after the list is stored, so Update never takes a half-written delivery.
    hasDelivery_ = true;
  });
  loader_->LoadAds(kRequestCount);
}

void IMobileNativeAds::Update() {
  // Frames without a delivery skip the lock.
  if (!hasDelivery_.exchange(false)) return;
  std::lock_guard lock(deliveredMutex_);
  adData = std::move(delivered_);
  delivered_.clear();
}

void IMobileNativeAds::OnDestroyed() { loadedSubscription_.Reset(); }
