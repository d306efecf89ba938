#pragma once
// The interstitial provider on the mobile ads SDK: one interstitial loaded per play scene, before the
// provider's first frame. Its close, raised on the SDK's thread, sets a flag; the per-frame step reports it.
#include <atomic>
#include <memory>

#include "engine/ads/AdSubscription.h"
#include "engine/ads/InterstitialAd.h"
#include "game/ads/AdsInterstitialBase.h"

class AdsInterstitialAdfurikun : public AdsInterstitialBase {
 public:
  std::atomic<bool> doneFlag{false};

  bool IsEnablePlay() override;
  /// Shows the interstitial when it is loaded; it does not pause the music.
  void Show() override;
  void LoadNewInterstitialAd();

  void HandleOnAdOpening();
  void HandleOnAdClosed();

  void Start() override;
  void Update() override;
  void OnDestroyed() override;

 private:
  std::shared_ptr<engine::InterstitialAd> _interstitialAd;
  // Last, so that the subscriptions end before the flag they write goes away.
  engine::AdSubscription openingSubscription_;
  engine::AdSubscription closedSubscription_;
};
