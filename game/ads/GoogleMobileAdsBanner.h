#pragma once
// One banner placement of the mobile ads SDK, created and loaded once before its first frame and then only
// shown and hidden by the screens. The loaded event may arrive on the SDK's thread; it only sets a flag.
#include <atomic>
#include <memory>
#include <string>

#include "engine/ads/AdSubscription.h"
#include "engine/ads/BannerView.h"
#include "engine/core/Component.h"

class GoogleMobileAdsBanner : public engine::Component {
 public:
  std::string androidId;
  std::string iOSId;
  engine::AdPosition bannerAdPosition = engine::AdPosition::Bottom;
  bool isRectangle = false;
  bool isAwakeHidden = false;

  /// The banner view, none until the banner has started.
  engine::BannerView* Banner() const { return _bannerView.get(); }
  bool IsLoadDone() const { return _isLoadDone; }

  void HandleLoaded();

  void Start() override;
  void OnDestroyed() override;

 private:
  std::shared_ptr<engine::BannerView> _bannerView;
  std::atomic<bool> _isLoadDone{false};
  // Last, so that the subscription ends before the flag it writes goes away.
  engine::AdSubscription loadedSubscription_;
};
