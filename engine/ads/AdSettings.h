#pragma once
// How the local ad service behaves (fill, latency, failures, countdowns) and every ad identifier the game
// uses. Read from "ads.ini" in the data folder and from the --ads flag, flag last.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class LogService;

struct AdSettings {
  static constexpr const char* kFileName = "ads.ini";

  double fill = 1;       // chance that a request that did not fail gets an ad
  double fail = 0;       // chance that a request fails with a network error
  double latency = 0.5;  // seconds from a request to its answer, in the main loop's unscaled time
  bool sync = true;      // events a handler posts wait for the next frame's step rather than follow at once
  uint64_t seed = 1;     // the service's own random generator
  double rewardedSeconds = 5;
  double interstitialSeconds = 3;
  std::string rewardType = "Reward";
  double rewardAmount = 1;

  std::string rewardedUnit = "/9176203/1621585";
  std::string interstitialUnit = "/9176203/1621580";
  std::string bottomBannerUnit = "/9176203/1621590";
  std::string bottomBannerIosUnit = "/9176203/1621591";
  std::string bottomLeftBannerUnit = "/9176203/1621592";
  std::string bottomLeftBannerIosUnit = "/9176203/1621593";
  std::string rectangleBannerUnit = "/9176203/1621594";
  std::string rectangleBannerIosUnit = "/9176203/1621595";
  std::string nativePartnerId = "34816";
  std::string nativeAndroidMediaId = "135002";
  std::string nativeIosMediaId = "135003";
  std::string nativeAndroidSpotId = "342407";
  std::string nativeIosSpotId = "342408";

  /// Sets one key; the reason when the key is unknown or the value is not acceptable (nothing changes then).
  std::optional<std::string> Set(std::string_view key, std::string_view value);
  static bool IsKnownKey(std::string_view key);

  /// "key=value,key=value" as given to --ads. On an error nothing changes and the reason comes back.
  std::optional<std::string> ApplyFlag(std::string_view text);
  /// key=value lines; blank lines and lines starting with '#' are skipped. An unknown key writes one warning
  /// line to `log`, a bad line or value one error line with the file, the line number and the reason, and
  /// that key keeps its value. False when the file cannot be read (a missing file is not an error).
  bool ApplyFile(const std::string& path, LogService& log);
  /// The lines of an ads.ini given as text; `source` names it in the log lines.
  void ApplyText(std::string_view text, const std::string& source, LogService& log);
  /// The defaults, then the data folder's settings file if there is one.
  static AdSettings FromDataFolder(const std::string& dataDir, LogService& log);
};

}  // namespace engine
