#pragma once
// A native ad object as the native-ad SDK delivers it: texts, an image and click reporting.
// Immutable apart from its click count, so it may be handed from the ad service's thread to the main loop.
#include <atomic>
#include <memory>
#include <string>

#include "engine/Sprite.h"

namespace engine {

class SceneObject;

class NativeAd : public std::enable_shared_from_this<NativeAd> {
 public:
  NativeAd(std::string title, std::string description, std::string sponsor, std::shared_ptr<Texture> image);

  const std::string& Title() const { return title_; }
  const std::string& Description() const { return description_; }
  const std::string& Sponsor() const { return sponsor_; }
  /// The ad's picture (its size; the pixels are the renderer's to make).
  const std::shared_ptr<Texture>& Image() const { return image_; }

  /// Clicks on `object` count as clicks on this ad: it gets a NativeAdClickTarget (main thread).
  void AddClickListener(SceneObject& object);
  /// Reports one click on the ad to the service.
  void ReportClick();
  int ClickCount() const { return clicks_.load(); }

 private:
  const std::string title_;
  const std::string description_;
  const std::string sponsor_;
  const std::shared_ptr<Texture> image_;
  std::atomic<int> clicks_{0};
};

}  // namespace engine
