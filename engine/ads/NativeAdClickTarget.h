#pragma once
// Marks a scene object whose clicks are clicks on a native ad; the control that is clicked calls Click.
#include <memory>

#include "engine/core/Component.h"

namespace engine {

class NativeAd;

class NativeAdClickTarget : public Component {
 public:
  std::shared_ptr<NativeAd> ad;

  void Click();
};

}  // namespace engine
