/*
 * Turns a return to the game into an active panel, and the panel's enabled state into banner
 * visibility. ShowOnResume only activates the object; the banners change in OnEnabled and
 * OnDisabled, which undo each other.
 */
#include "game/ads/AdsResume.h"

#include "engine/core/SceneObject.h"
#include "game/ads/AdsFolder.h"
#include "game/ads/BannerVisibility.h"
#include "game/ads/GoogleMobileAdsBanner.h"
#include "game/core/GlobalParam.h"

void AdsResume::ShowOnResume(bool pauseStatus) {
  if (pauseStatus || !enableShow) return;
  AdsFolder* ads = GlobalParam::ads(Rt());
  if (ads && ads->rectangleBanner && ads->rectangleBanner->IsLoadDone()) Object().SetActive(true);
}

void AdsResume::OnEnabled() {
  AdsFolder* ads = GlobalParam::ads(Rt());
  if (!ads) return;
  SetBannerVisible(ads->rectangleBanner, true);
  // Left alone without existBottom, so that OnDisabled does not bring up a bottom banner.
  if (existBottom) SetBannerVisible(ads->bottomBanner, false);
}

void AdsResume::OnDisabled() {
  AdsFolder* ads = GlobalParam::ads(Rt());
  if (!ads) return;
  SetBannerVisible(ads->rectangleBanner, false);
  if (existBottom) SetBannerVisible(ads->bottomBanner, true);
}
