#pragma once
// A banner view of the ad service: a standard banner or a medium rectangle at one of the SDK's positions.
// A new view is visible; showing or hiding is allowed before an ad has loaded. It draws only with an ad.
#include <memory>
#include <string>

#include "engine/EnumReflect.h"
#include "engine/ads/AdEvent.h"
#include "engine/ads/AdRequest.h"

namespace engine {

class AdService;

ENGINE_ENUM(AdSize, Banner, MediumRectangle)
ENGINE_ENUM(AdPosition, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center)

class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  AdEvent<> onAdLoaded;
  AdEvent<AdFailedToLoadEventArgs> onAdFailedToLoad;

  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  /// Removes the view; it draws and loads no more.
  void Destroy();

  bool IsVisible() const;
  bool HasAd() const;
  bool IsDestroyed() const;
  const std::string& AdUnitId() const { return adUnitId_; }
  AdSize Size() const { return size_; }
  AdPosition Position() const { return position_; }

 private:
  friend class AdService;
  BannerView(AdService& service, std::string adUnitId, AdSize size, AdPosition position);

  AdService* service_;  // none once the service has gone
  const std::string adUnitId_;
  const AdSize size_;
  const AdPosition position_;
  // Guarded by the service's lock.
  bool visible_ = true;
  bool hasAd_ = false;
  bool loading_ = false;
  bool destroyed_ = false;
};

}  // namespace engine
