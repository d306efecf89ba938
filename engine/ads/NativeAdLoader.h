#pragma once
// Requests native ads for a partner, media and spot; the ads arrive on the ad service's thread.
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/AdEvent.h"
#include "engine/ads/NativeAd.h"

namespace engine {

class AdService;

class NativeAdLoader : public std::enable_shared_from_this<NativeAdLoader> {
 public:
  using AdList = std::vector<std::shared_ptr<NativeAd>>;

  AdEvent<AdList> onAdsLoaded;
  AdEvent<AdFailedToLoadEventArgs> onAdFailedToLoad;

  /// Asks for `count` ads; ignored while a request is in progress.
  void LoadAds(int count);

  const std::string& PartnerId() const { return partnerId_; }
  const std::string& MediaId() const { return mediaId_; }
  const std::string& SpotId() const { return spotId_; }

 private:
  friend class AdService;
  NativeAdLoader(AdService& service, std::string partnerId, std::string mediaId, std::string spotId);

  AdService* service_;  // none once the service has gone
  const std::string partnerId_;
  const std::string mediaId_;
  const std::string spotId_;
  bool loading_ = false;  // guarded by the service's lock
};

}  // namespace engine
