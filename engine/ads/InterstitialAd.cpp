/*
 * Takes an interstitial through request, answer, showing and destruction, with its flags guarded
 * by the service's mutex. LoadAd, IsLoaded, Show and Destroy return early when the service pointer
 * is null, then take the lock. Events are raised from jobs posted to the service, after the job
 * has let go of the lock.
 */
#include "engine/ads/InterstitialAd.h"

#include "engine/ads/AdService.h"

namespace engine {

InterstitialAd::InterstitialAd(AdService& service, std::string adUnitId)
    : service_(&service), adUnitId_(std::move(adUnitId)) {}

void InterstitialAd::PostEventLocked(AdEvent<> InterstitialAd::*event, const char* name) {
  AdService* service = service_;
  // The job holds only a weak pointer, so a queued event neither keeps the ad alive nor touches a
  // freed one.
  service->PostLocked(0, "interstitial " + adUnitId_ + " " + name, [service, weak = weak_from_this(), event] {
    auto self = weak.lock();
    if (!self) return;
    {
      std::lock_guard lock(service->mutex_);
      if (self->destroyed_) return;
    }
    ((*self).*event).Raise();
  });
}

void InterstitialAd::LoadAd(const AdRequest&) {
  if (!service_) return;
  AdService* service = service_;
  std::lock_guard lock(service->mutex_);
  if (destroyed_ || loading_) return;
  // A loaded ad is reported again without a new request.
  if (loaded_) {
    PostEventLocked(&InterstitialAd::onAdLoaded, "loaded");
    return;
  }
  loading_ = true;
  service->PostAnswerLocked("interstitial " + adUnitId_ + " answer",
                            [service, weak = weak_from_this()](std::optional<std::string> error) {
                              auto self = weak.lock();
                              if (!self) return;
                              {
                                // The flags settle before the handler runs, so a handler that
                                // calls LoadAd after a failure starts a new request.
                                std::lock_guard lock(service->mutex_);
                                if (self->destroyed_) return;
                                self->loading_ = false;
                                self->loaded_ = !error;
                              }
                              if (error)
                                self->onAdFailedToLoad.Raise({*error});
                              else
                                self->onAdLoaded.Raise();
                            });
}

bool InterstitialAd::IsLoaded() const {
  if (!service_) return false;
  std::lock_guard lock(service_->mutex_);
  return loaded_ && !destroyed_;
}

void InterstitialAd::Show() {
  if (!service_) return;
  AdService* service = service_;
  std::lock_guard lock(service->mutex_);
  if (destroyed_ || !loaded_) return;
  if (!service->ShowFullScreenLocked(
          {false, weak_from_this(), adUnitId_, service->settings_.interstitialSeconds}))
    return;
  // Used up only once the screen is taken; a refused Show leaves the ad loaded for another try.
  loaded_ = false;
  PostEventLocked(&InterstitialAd::onAdOpening, "opening");
}

void InterstitialAd::Destroy() {
  if (!service_) return;
  std::lock_guard lock(service_->mutex_);
  destroyed_ = true;
  loaded_ = false;
  auto& screen = service_->fullScreen_;
  // Takes down the full screen only if it shows this very ad; another interstitial or a rewarded
  // video stays up.
  if (screen && !screen->rewarded && screen->interstitial.lock().get() == this) screen.reset();
}

}  // namespace engine
