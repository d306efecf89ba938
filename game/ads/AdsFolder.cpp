/*
 * Builds the ad objects under the data scene's holder, copies the identifiers from the ad settings
 * into them, and leaves references to them in the holder.
 */
#include "game/ads/AdsFolder.h"

#include "engine/ads/AdService.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/ads/GoogleMobileAdsBanner.h"
#include "game/ads/IMobileNativeAds.h"
#include "game/core/GlobalParam.h"

AdsFolder* GlobalParam::ads(engine::Runtime& runtime) { return Lookup<AdsFolder>(runtime, ObjectType::Ads); }

namespace {

GoogleMobileAdsBanner& AddBanner(engine::SceneObject& parent, const char* name, std::string androidId,
                                 std::string iOSId, engine::AdPosition position, bool isRectangle,
                                 bool hidden) {
  // The component is added before its fields are filled, so code that runs inside AddComponent
  // sees only their defaults.
  auto& banner = parent.AddChild(name).AddComponent<GoogleMobileAdsBanner>();
  banner.androidId = std::move(androidId);
  banner.iOSId = std::move(iOSId);
  banner.bannerAdPosition = position;
  banner.isRectangle = isRectangle;
  banner.isAwakeHidden = hidden;
  return banner;
}

}  // namespace

// Meant for one call per object: nothing here looks for a holder or children that already exist.
AdsFolder& AdsFolder::Build(engine::SceneObject& object) {
  // A copy, so later changes to the service's settings do not reach the objects built here.
  engine::AdSettings settings = object.Rt().Service<engine::AdService>().Settings();
  auto& folder = object.AddComponent<AdsFolder>();
  // The two flags at the end are isRectangle and hidden, here and in the calls below.
  folder.bottomBanner = &AddBanner(object, "BottomBanner", settings.bottomBannerUnit,
                                   settings.bottomBannerIosUnit, engine::AdPosition::Bottom, false, false);
  folder.bottomLeftBanner =
      &AddBanner(object, "BottomLeftBanner", settings.bottomLeftBannerUnit, settings.bottomLeftBannerIosUnit,
                 engine::AdPosition::BottomLeft, false, true);
  folder.rectangleBanner =
      &AddBanner(object, "RectangleBanner", settings.rectangleBannerUnit, settings.rectangleBannerIosUnit,
                 engine::AdPosition::Center, true, true);
  // Identifiers for both platforms are stored, as for the banners; the choice between them is not
  // made here.
  auto& native = object.AddChild("NativeAds").AddComponent<IMobileNativeAds>();
  native.partnerId = settings.nativePartnerId;
  native.androidMediaId = settings.nativeAndroidMediaId;
  native.iOSMediaId = settings.nativeIosMediaId;
  native.androidSpotId = settings.nativeAndroidSpotId;
  native.iOSSpotId = settings.nativeIosSpotId;
  folder.nativeAds = &native;
  return folder;
}
