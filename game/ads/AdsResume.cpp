#include "game/ads/AdsResume.h"

#include "engine/SceneObject.h"
#include "game/ads/AdsFolder.h"
#include "game/ads/GoogleMobileAdsBanner.h"
#include "game/core/GlobalParam.h"

namespace {

void SetVisible(const engine::Ref<GoogleMobileAdsBanner>& banner, bool visible) {
  engine::BannerView* view = banner ? banner->Banner() : nullptr;
  if (!view) return;
  if (visible)
    view->Show();
  else
    view->Hide();
}

}  // namespace

void AdsResume::ShowOnResume(bool pauseStatus) {
  if (pauseStatus || !enableShow) return;
  AdsFolder* ads = GlobalParam::ads();
  if (ads && ads->rectangleBanner && ads->rectangleBanner->IsLoadDone()) Object().SetActive(true);
}

void AdsResume::OnEnabled() {
  AdsFolder* ads = GlobalParam::ads();
  if (!ads) return;
  SetVisible(ads->rectangleBanner, true);
  if (existBottom) SetVisible(ads->bottomBanner, false);
}

void AdsResume::OnDisabled() {
  AdsFolder* ads = GlobalParam::ads();
  if (!ads) return;
  SetVisible(ads->rectangleBanner, false);
  if (existBottom) SetVisible(ads->bottomBanner, true);
}
