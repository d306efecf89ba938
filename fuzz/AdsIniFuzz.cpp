// ads.ini text through the settings' reader; every setting that results must pass its own check again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/Log.h"
#include "engine/ads/AdSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::AdSettings settings;
  settings.ApplyText(std::string_view(reinterpret_cast<const char*>(data), size), "ads.ini");
  if (!(settings.fill >= 0 && settings.fill <= 1) || !(settings.fail >= 0 && settings.fail <= 1) ||
      !(settings.latency >= 0) || !(settings.rewardedSeconds > 0) || !(settings.interstitialSeconds > 0))
    std::abort();
  if (settings.Set("rewarded_unit", settings.rewardedUnit)) std::abort();
  return 0;
}
