/*
 * Loads and shows the rewarded video, keeping its flags and ad unit under the service's lock and
 * raising events from jobs posted to the service. A load ends with the video either loaded or
 * failed, and a successful Show clears the loaded state, so the next Show needs another LoadAd.
 */
#include "engine/ads/RewardBasedVideoAd.h"

#include "engine/ads/AdService.h"
#include "engine/core/Runtime.h"

namespace engine {

void RewardBasedVideoAd::LoadAd(const AdRequest&, const std::string& adUnitId) {
  if (!service_) return;
  AdService* service = service_;
  std::lock_guard lock(service->mutex_);
  if (loading_) return;
  // Replaced even when a video is already loaded, so Show passes the unit of the last accepted
  // LoadAd.
  adUnitId_ = adUnitId;
  if (loaded_) {
    service->PostLocked(0, "rewarded loaded", [this] { onAdLoaded.Raise(); });
    return;
  }
  loading_ = true;
  // The video lives as long as the service, and so longer than the service's jobs.
  service->PostAnswerLocked("rewarded answer", [this, service](std::optional<std::string> error) {
    {
      std::lock_guard lock(service->mutex_);
      loading_ = false;
      loaded_ = !error;
    }
    if (error)
      onAdFailedToLoad.Raise({*error});
    else
      onAdLoaded.Raise();
  });
}

bool RewardBasedVideoAd::IsLoaded() const {
  if (!service_) return false;
  std::lock_guard lock(service_->mutex_);
  return loaded_;
}

void RewardBasedVideoAd::Show() {
  if (!service_) return;
  AdService* service = service_;
  std::lock_guard lock(service->mutex_);
  if (!loaded_ || !service->ShowFullScreenLocked({true, {}, adUnitId_, service->settings_.rewardedSeconds}))
    return;
  // A refused Show has returned by now and leaves the video loaded.
  loaded_ = false;
  service->PostLocked(0, "rewarded opening", [this] { onAdOpening.Raise(); });
  service->PostLocked(0, "rewarded started", [this] { onAdStarted.Raise(); });
}

}  // namespace engine
