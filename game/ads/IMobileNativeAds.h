#pragma once
// The holder of the native ads that the collection screen shows. Before its first frame it asks the
// native-ad SDK for ads with its identifiers; they arrive on the SDK's thread and are taken into `adData`
// by the per-frame step.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/ads/AdSubscription.h"
#include "engine/ads/NativeAd.h"
#include "engine/ads/NativeAdLoader.h"
#include "engine/core/Component.h"

class IMobileNativeAds : public engine::Component {
 public:
  static constexpr int kRequestCount = 3;  // the collection has three ad panels

  std::string partnerId;
  std::string androidMediaId;
  std::string iOSMediaId;
  std::string androidSpotId;
  std::string iOSSpotId;
  std::vector<std::shared_ptr<engine::NativeAd>> adData;

  const std::vector<std::shared_ptr<engine::NativeAd>>& Data() const { return adData; }

  void Start() override;
  void Update() override;
  void OnDestroyed() override;

 private:
  std::shared_ptr<engine::NativeAdLoader> loader_;
  std::mutex deliveredMutex_;
  std::vector<std::shared_ptr<engine::NativeAd>> delivered_;
  std::atomic<bool> hasDelivery_{false};
  // Last, so that the subscription ends before what it writes goes away.
  engine::AdSubscription loadedSubscription_;
};
