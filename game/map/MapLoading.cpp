/*
 * Holds the scene switch back until the loading animation is over: StartLoading stores the
 * callback and activates the object, and Update runs it once isEnd is set. The ad banners are
 * swapped when the screen is enabled and again when it is destroyed.
 */
#include "game/map/MapLoading.h"

#include "engine/core/SceneObject.h"
#include "game/ads/AdsFolder.h"
#include "game/ads/BannerVisibility.h"
#include "game/core/GlobalParam.h"
#include "game/map/MapButton.h"

void MapLoading::StartLoading(MapButton* mapButton, std::function<void()> funcEnd) {
  if (!mapButton || !mapButton->IsLoading()) {
    if (funcEnd) funcEnd();
    return;
  }
  // Stored before activation, so the callback is in place when the updates begin.
  this->funcEnd = std::move(funcEnd);
  Object().SetActive(true);
}

void MapLoading::Start() { Object().SetAsLastSibling(); }

void MapLoading::OnEnabled() {
  if (AdsFolder* ads = GlobalParam::ads(Rt())) {
    SetBannerVisible(ads->rectangleBanner, true);
    SetBannerVisible(ads->bottomBanner, false);
  }
}

void MapLoading::Update() {
  // The callback is not cleared after running, so it has to bear repeated calls.
  if (isEnd && funcEnd) funcEnd();
}

void MapLoading::OnDestroyed() {
  if (AdsFolder* ads = GlobalParam::ads(Rt())) {
    SetBannerVisible(ads->rectangleBanner, false);
    SetBannerVisible(ads->bottomLeftBanner, true);
  }
}
