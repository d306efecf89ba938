// ads.ini text through the settings' reader; every setting that results must pass its own check again, and
// no line gives more than one log line. The lines go to a counting backend: writing them out would cost
// more than reading the input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/LogService.h"
#include "engine/ads/AdSettings.h"
#include "engine/core/Runtime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One runtime for the whole run, as a game has.
  static engine::Runtime rt;
  static engine::CountingLogBackend counted;
  engine::LogService& log = rt.Service<engine::LogService>();
  log.UseBackend(&counted);
  counted.Reset();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::AdSettings settings;
  settings.ApplyText(text, "ads.ini", log);
  if (!(settings.fill >= 0 && settings.fill <= 1) || !(settings.fail >= 0 && settings.fail <= 1) ||
      !(settings.latency >= 0) || !(settings.rewardedSeconds > 0) || !(settings.interstitialSeconds > 0))
    std::abort();
  if (settings.Set("rewarded_unit", settings.rewardedUnit)) std::abort();
  if (counted.Total() > static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1)
    std::abort();
  return 0;
}
