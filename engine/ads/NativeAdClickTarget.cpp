/*
 * Passes a click on to the attached ad and ignores it when none is set.
 */
#include "engine/ads/NativeAdClickTarget.h"

#include "engine/ads/NativeAd.h"

namespace engine {

void NativeAdClickTarget::Click() {
  if (ad) ad->ReportClick();
}

}  // namespace engine
