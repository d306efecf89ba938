/*
 * Turns one request into a list of native ads, built from the service's creatives or, without
 * them, from placeholders. LoadAds copies the texts and picture paths under the service's lock;
 * the posted answer works from that copy, builds the ads without the lock and raises either the
 * loaded or the failed event. The loading flag stays set from the request to the answer, so one
 * request runs at a time.
 */
#include "engine/ads/NativeAdLoader.h"

#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/ads/AdService.h"
#include "engine/world/PictureDecoder.h"

namespace engine {
namespace {

// Without creatives: plain placeholders of the SDK's image size.
constexpr const char* kPlaceholderTitle = "Native ad ";
constexpr const char* kPlaceholderText = "A placeholder of the local ad service";
constexpr const char* kSponsor = "House ad";
constexpr int kImageWidth = 600;
constexpr int kImageHeight = 314;

// Only the size from the header: the pixels are decoded ahead on the main loop once the ads are in, or
// when first drawn.
std::shared_ptr<Texture> Picture(const std::string& path) {
  auto texture = std::make_shared<Texture>();
  texture->name = path;
  // A null result, for a picture whose size cannot be read, makes LoadAds fall back to a
  // placeholder image.
  if (!PictureDecoder::ReadSize(path, texture->width, texture->height)) return nullptr;
  texture->file = path;
  return texture;
}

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
  // The texts in the game's language as it is now; the pictures load with the answer, off the main thread.
  struct Text {
    std::string title, description, picture;
  };
  std::vector<Text> texts;
  // The language callback may be unset, which counts as not Japanese.
  const bool japanese = service->japanese_ && service->japanese_();
  for (const AdCreative& c : service->nativeCreatives_)
    texts.push_back({japanese ? c.titleJapanese : c.title, japanese ? c.descriptionJapanese : c.description,
                     c.picture.empty() ? "" : Assets::FullPath("sprites/" + c.picture + ".png")});
  service->PostAnswerLocked(
      "native " + spotId_ + " answer",
      [service, weak = weak_from_this(), count, texts = std::move(texts)](std::optional<std::string> error) {
        auto self = weak.lock();
        if (!self) return;
        {
          std::lock_guard lock(service->mutex_);
          // Cleared before either event is raised, so that a handler can call LoadAds again.
          self->loading_ = false;
        }
        if (error) {
          self->onAdFailedToLoad.Raise({*error});
          return;
        }
        AdList ads;
        // A count of 0 or less gives an empty list, which is still reported as loaded.
        for (int i = 0; i < count; ++i) {
          std::shared_ptr<Texture> image;
          std::string title = kPlaceholderTitle + std::to_string(i + 1), description = kPlaceholderText;
          if (!texts.empty()) {
            // Creatives repeat when there are too few: with 3 of them and a count of 5, the ads
            // use 0, 1, 2, 0, 1.
            const Text& text = texts[std::size_t(i) % texts.size()];
            title = text.title;
            description = text.description;
            if (!text.picture.empty()) image = Picture(text.picture);
          }
          if (!image)
            image = std::make_shared<Texture>(
                Texture{"house-ad-" + std::to_string(i + 1), kImageWidth, kImageHeight, nullptr});
          ads.push_back(std::make_shared<NativeAd>(title, description, kSponsor, std::move(image)));
        }
        {
          std::lock_guard lock(service->mutex_);
          // Only textures that name a file have pixels to decode ahead; the rest are left out of
          // the queue.
          for (const auto& ad : ads)
            if (!ad->Image()->file.empty()) service->aheadTextures_.push_back(ad->Image());
        }
        self->onAdsLoaded.Raise(ads);
      });
}

}  // namespace engine
