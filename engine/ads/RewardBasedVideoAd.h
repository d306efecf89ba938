#pragma once
// The process-wide rewarded video of the ad service. A loaded video shows full screen with a countdown; when
// the countdown runs out it reports completed and rewarded. The player may close it at any time.
#include <memory>
#include <string>

#include "engine/ads/AdEvent.h"
#include "engine/ads/AdRequest.h"

namespace engine {

class AdService;

struct Reward {
  std::string type;
  double amount = 0;
};

class RewardBasedVideoAd : public std::enable_shared_from_this<RewardBasedVideoAd> {
 public:
  AdEvent<> onAdLoaded;
  AdEvent<AdFailedToLoadEventArgs> onAdFailedToLoad;
  AdEvent<> onAdOpening;
  AdEvent<> onAdStarted;
  AdEvent<Reward> onAdRewarded;
  AdEvent<> onAdClosed;
  AdEvent<> onAdLeavingApplication;
  AdEvent<> onAdCompleted;

  /// Ignored while a load is in progress; with a video already loaded, reports it loaded again.
  void LoadAd(const AdRequest& request, const std::string& adUnitId);
  bool IsLoaded() const;
  /// Shows the loaded video unless another full-screen ad is up; the video is used up by showing it.
  void Show();

 private:
  friend class AdService;
  explicit RewardBasedVideoAd(AdService& service) : service_(&service) {}

  AdService* service_;  // none once the service has gone
  // Guarded by the service's lock.
  std::string adUnitId_;
  bool loading_ = false;
  bool loaded_ = false;
};

}  // namespace engine
