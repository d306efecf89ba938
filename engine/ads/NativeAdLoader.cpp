#include "engine/ads/NativeAdLoader.h"

#include <array>

#include "engine/ads/AdService.h"

namespace engine {
namespace {

struct HouseAd {
  const char* title;
  const char* description;
};

// The house ads that stand in for the network's native ads.
constexpr std::array<HouseAd, 3> kHouseAds = {{
    {"Sushi on the belt", "Join plates of the same kind and chain your combos."},
    {"New stages await", "Clear quests to open Hokkaido and Okinawa."},
    {"Collect every kind", "Twelve kinds of sushi wait for your collection."},
}};
constexpr const char* kSponsor = "House ad";
constexpr int kImageWidth = 600;
constexpr int kImageHeight = 314;

}  // namespace

NativeAdLoader::NativeAdLoader(AdService& service, std::string partnerId, std::string mediaId,
                               std::string spotId)
    : service_(&service),
      partnerId_(std::move(partnerId)),
      mediaId_(std::move(mediaId)),
      spotId_(std::move(spotId)) {}

void NativeAdLoader::LoadAds(int count) {
  if (!service_) return;
  AdService* service = service_;
  std::lock_guard lock(service->mutex_);
  if (loading_) return;
  loading_ = true;
  service->PostAnswerLocked([service, weak = weak_from_this(), count](std::optional<std::string> error) {
    auto self = weak.lock();
    if (!self) return;
    {
      std::lock_guard lock(service->mutex_);
      self->loading_ = false;
    }
    if (error) {
      self->onAdFailedToLoad.Raise({*error});
      return;
    }
    AdList ads;
    for (int i = 0; i < count; ++i) {
      const HouseAd& house = kHouseAds[i % kHouseAds.size()];
      auto image = std::make_shared<Texture>(Texture{"house-ad-" + std::to_string(i % kHouseAds.size() + 1),
                                                     kImageWidth, kImageHeight, nullptr});
      ads.push_back(std::make_shared<NativeAd>(house.title, house.description, kSponsor, std::move(image)));
    }
    self->onAdsLoaded.Raise(ads);
  });
}

}  // namespace engine
