/*
 * Holds the content of one native ad and ties scene objects to it, so that a click travels from
 * the object's NativeAdClickTarget to ReportClick, which counts and logs it.
 */
#include "engine/ads/NativeAd.h"

#include "engine/Log.h"
#include "engine/ads/NativeAdClickTarget.h"
#include "engine/core/SceneObject.h"

namespace engine {

NativeAd::NativeAd(std::string title, std::string description, std::string sponsor,
                   std::shared_ptr<Texture> image)
    : title_(std::move(title)),
      description_(std::move(description)),
      sponsor_(std::move(sponsor)),
      image_(std::move(image)) {}

void NativeAd::AddClickListener(SceneObject& object) {
  // An existing target is reused, so adding a second ad's listener to an object redirects its
  // clicks to that ad.
  auto* target = object.GetComponent<NativeAdClickTarget>();
  if (!target) target = &object.AddComponent<NativeAdClickTarget>();
  target->ad = shared_from_this();
}

void NativeAd::ReportClick() {
  ++clicks_;
  Log::Info("Native ad clicked: " + title_);
}

}  // namespace engine
