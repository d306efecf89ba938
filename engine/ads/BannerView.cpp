/*
 * Keeps a banner's state and has the ad service answer its load requests. The state is guarded by
 * the service's mutex, since the answer may arrive on the service's thread while the game calls
 * the other methods. Without a service, requests do nothing and the banner reports itself
 * destroyed.
 */
#include "engine/ads/BannerView.h"

#include "engine/Log.h"
#include "engine/ads/AdService.h"

namespace engine {

BannerView::BannerView(AdService& service, std::string adUnitId, AdSize size, AdPosition position)
    : service_(&service), adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

void BannerView::LoadAd(const AdRequest&) {
  if (!service_) return;
  AdService* service = service_;
  std::lock_guard lock(service->mutex_);
  // One request at a time: further calls are dropped until the answer clears loading_.
  if (destroyed_ || loading_) return;
  loading_ = true;
  service->PostAnswerLocked("banner " + adUnitId_ + " answer",
                            [service, weak = weak_from_this()](std::optional<std::string> error) {
                              auto self = weak.lock();
                              if (!self) return;
                              {
                                // The lock ends with this block, before the events are raised, so
                                // a handler can call Show or LoadAd, which take the same mutex.
                                std::lock_guard lock(service->mutex_);
                                if (self->destroyed_) return;
                                self->loading_ = false;
                                // Never cleared here, so a failed reload keeps the ad from an
                                // earlier success.
                                if (!error) self->hasAd_ = true;
                              }
                              if (error) {
                                self->onAdFailedToLoad.Raise({*error});
                              } else {
                                Log::Info("Banner loaded for the ad unit " + self->adUnitId_);
                                self->onAdLoaded.Raise();
                              }
                            });
}

void BannerView::Show() {
  if (!service_) return;
  std::lock_guard lock(service_->mutex_);
  visible_ = true;
}

void BannerView::Hide() {
  if (!service_) return;
  std::lock_guard lock(service_->mutex_);
  visible_ = false;
}

void BannerView::Destroy() {
  if (!service_) return;
  std::lock_guard lock(service_->mutex_);
  // Nothing sets this back, so later loads are ignored and Show no longer makes the banner
  // visible.
  destroyed_ = true;
}

bool BannerView::IsVisible() const {
  if (!service_) return false;
  std::lock_guard lock(service_->mutex_);
  return visible_ && !destroyed_;
}

bool BannerView::HasAd() const {
  if (!service_) return false;
  std::lock_guard lock(service_->mutex_);
  return hasAd_ && !destroyed_;
}

bool BannerView::IsDestroyed() const {
  if (!service_) return true;
  std::lock_guard lock(service_->mutex_);
  return destroyed_;
}

}  // namespace engine
