#pragma once
// The global ad holder in the persistent data scene: the three banner placements and the native ads.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class SceneObject;
}

class GoogleMobileAdsBanner;
class IMobileNativeAds;

class AdsFolder : public engine::Component {
 public:
  engine::Ref<GoogleMobileAdsBanner> bottomBanner;
  engine::Ref<GoogleMobileAdsBanner> bottomLeftBanner;
  engine::Ref<GoogleMobileAdsBanner> rectangleBanner;
  engine::Ref<IMobileNativeAds> nativeAds;

  /// Sets up the holder on `object` for the data scene: the holder, then children "BottomBanner",
  /// "BottomLeftBanner", "RectangleBanner" and "NativeAds" with the identifiers of the ad settings. The map's
  /// banner shows from the start; the play's banner and the rectangle start hidden until a screen shows them.
  static AdsFolder& Build(engine::SceneObject& object);
};
