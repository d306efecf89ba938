#pragma once
// An interstitial of the ad service: loaded once per request, shown full screen with a countdown after which
// the player may close it.
#include <memory>
#include <string>

#include "engine/ads/AdEvent.h"
#include "engine/ads/AdRequest.h"

namespace engine {

class AdService;

class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
 public:
  AdEvent<> onAdLoaded;
  AdEvent<AdFailedToLoadEventArgs> onAdFailedToLoad;
  AdEvent<> onAdOpening;
  AdEvent<> onAdClosed;
  AdEvent<> onAdLeavingApplication;

  void LoadAd(const AdRequest& request);
  bool IsLoaded() const;
  /// Shows the loaded ad unless another full-screen ad is up; the ad is used up by showing it.
  void Show();
  void Destroy();
  const std::string& AdUnitId() const { return adUnitId_; }

 private:
  friend class AdService;
  InterstitialAd(AdService& service, std::string adUnitId);
  /// Posts one of the ad's events, raised unless the ad has been destroyed by then (service lock held).
  void PostEventLocked(AdEvent<> InterstitialAd::*event, const char* name);

  AdService* service_;  // none once the service has gone
  const std::string adUnitId_;
  // Guarded by the service's lock.
  bool loading_ = false;
  bool loaded_ = false;
  bool destroyed_ = false;
};

}  // namespace engine
