/*
 * Turns a visibility flag into a show or hide call on the view behind a banner component.
 */
#include "game/ads/BannerVisibility.h"

#include "engine/ads/BannerView.h"
#include "game/ads/GoogleMobileAdsBanner.h"

void SetBannerVisible(const engine::Ref<GoogleMobileAdsBanner>& banner, bool visible) {
  engine::BannerView* view = banner ? banner->Banner() : nullptr;
  if (!view) return;
  if (visible)
    view->Show();
  else
    view->Hide();
}
