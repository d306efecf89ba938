/*
 * Turns key=value text into checked AdSettings fields. A table pairs each key with a setter that
 * parses the text, checks it and only then stores it, returning nothing on success or the reason
 * for a refusal. Set looks the key up there, and both the flag and the file text end in Set, so
 * they accept the same values. They part on errors: a flag is applied whole or not at all, while a
 * file keeps its good lines and logs the others.
 */
#include "engine/ads/AdSettings.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <system_error>
#include <vector>

#include "engine/LogService.h"

namespace engine {
namespace {

using Setter = std::function<std::optional<std::string>(AdSettings&, std::string_view)>;

// Drops spaces and tabs at both ends, and a carriage return at the back, so lines ending in CR LF
// read like plain ones. The result views the caller's text and lives no longer than it.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::optional<double> ParseReal(std::string_view text) {
  double v = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must be the number, so "0.5s" is refused. from_chars also reads "inf" and
  // "nan", which the finite check turns away; a NaN would pass the range comparisons in Real, as
  // each of them is false for it.
  if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

bool AllDigits(std::string_view s) {
  // Empty is refused here because the loop would accept it; Unit relies on this for missing parts.
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Builds the setter for a number from min to max. minIncluded decides about min itself: latency
// takes 0, rewarded_seconds does not. `what` is the reason returned for unparsable and
// out-of-range text alike.
Setter Real(double AdSettings::*field, double min, double max, bool minIncluded, std::string what) {
  return [=](AdSettings& s, std::string_view text) -> std::optional<std::string> {
    auto v = ParseReal(text);
    if (!v || *v > max || *v < min || (!minIncluded && *v == min)) return what;
    s.*field = *v;
    return std::nullopt;
  };
}

Setter Unit(std::string AdSettings::*field) {
  return [=](AdSettings& s, std::string_view text) -> std::optional<std::string> {
    // "/" network code "/" unit number
    std::size_t second = text.size() > 1 ? text.find('/', 1) : std::string_view::npos;
    // For "/12/345" the second slash is at 3, which leaves "12" and "345" to check. "//345" and
    // "/12/" fail on an empty part, "/12/3/4" on the slash left in its last part.
    if (text.empty() || text[0] != '/' || second == std::string_view::npos ||
        !AllDigits(text.substr(1, second - 1)) || !AllDigits(text.substr(second + 1)))
      return "expected an ad unit identifier /<network code>/<unit number>";
    s.*field = std::string(text);
    return std::nullopt;
  };
}

Setter Digits(std::string AdSettings::*field) {
  return [=](AdSettings& s, std::string_view text) -> std::optional<std::string> {
    if (!AllDigits(text)) return "expected a numeric identifier";
    s.*field = std::string(text);
    return std::nullopt;
  };
}

const std::vector<std::pair<std::string_view, Setter>>& Keys() {
  constexpr double kMax = 1e9;
  // Built once, at the first call, and never changed afterwards, so the setter pointers that
  // FindKey hands out stay valid.
  static const std::vector<std::pair<std::string_view, Setter>> keys = {
      {"fill", Real(&AdSettings::fill, 0, 1, true, "expected a probability from 0 to 1")},
      {"fail", Real(&AdSettings::fail, 0, 1, true, "expected a probability from 0 to 1")},
      {"latency", Real(&AdSettings::latency, 0, kMax, true, "expected seconds, 0 or more")},
      {"sync",
       [](AdSettings& s, std::string_view text) -> std::optional<std::string> {
         if (text == "1" || text == "true")
           s.sync = true;
         else if (text == "0" || text == "false")
           s.sync = false;
         else
           return "expected 0 or 1";
         return std::nullopt;
       }},
      {"seed",
       [](AdSettings& s, std::string_view text) -> std::optional<std::string> {
         uint64_t v = 0;
         auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
         // Parsing as unsigned refuses a minus sign, and a number too large for 64 bits comes back
         // as an error rather than wrapped.
         if (ec != std::errc() || ptr != text.data() + text.size()) return "expected a whole number";
         s.seed = v;
         return std::nullopt;
       }},
      {"rewarded_seconds",
       Real(&AdSettings::rewardedSeconds, 0, kMax, false, "expected seconds, more than 0")},
      {"interstitial_seconds",
       Real(&AdSettings::interstitialSeconds, 0, kMax, false, "expected seconds, more than 0")},
      {"reward_type",
       [](AdSettings& s, std::string_view text) -> std::optional<std::string> {
         if (text.empty()) return "expected a reward name";
         s.rewardType = std::string(text);
         return std::nullopt;
       }},
      {"reward_amount", Real(&AdSettings::rewardAmount, 0, kMax, true, "expected an amount, 0 or more")},
      {"rewarded_unit", Unit(&AdSettings::rewardedUnit)},
      {"interstitial_unit", Unit(&AdSettings::interstitialUnit)},
      {"bottom_banner_unit", Unit(&AdSettings::bottomBannerUnit)},
      {"bottom_banner_ios_unit", Unit(&AdSettings::bottomBannerIosUnit)},
      {"bottom_left_banner_unit", Unit(&AdSettings::bottomLeftBannerUnit)},
      {"bottom_left_banner_ios_unit", Unit(&AdSettings::bottomLeftBannerIosUnit)},
      {"rectangle_banner_unit", Unit(&AdSettings::rectangleBannerUnit)},
      {"rectangle_banner_ios_unit", Unit(&AdSettings::rectangleBannerIosUnit)},
      {"native_partner_id", Digits(&AdSettings::nativePartnerId)},
      {"native_android_media_id", Digits(&AdSettings::nativeAndroidMediaId)},
      {"native_ios_media_id", Digits(&AdSettings::nativeIosMediaId)},
      {"native_android_spot_id", Digits(&AdSettings::nativeAndroidSpotId)},
      {"native_ios_spot_id", Digits(&AdSettings::nativeIosSpotId)},
  };
  return keys;
}

const Setter* FindKey(std::string_view key) {
  for (auto& [name, setter] : Keys())
    if (name == key) return &setter;
  return nullptr;
}

}  // namespace

bool AdSettings::IsKnownKey(std::string_view key) { return FindKey(key) != nullptr; }

std::optional<std::string> AdSettings::Set(std::string_view key, std::string_view value) {
  // A refused value leaves the field as it was, since each setter stores only after its checks.
  const Setter* setter = FindKey(key);
  if (!setter) return "unknown setting '" + std::string(key) + "'";
  if (auto error = (*setter)(*this, value))
    return std::string(key) + ": " + *error + ", not '" + std::string(value) + "'";
  return std::nullopt;
}

std::optional<std::string> AdSettings::ApplyFlag(std::string_view text) {
  // Items are applied to a copy that replaces the settings only after the last one succeeds, so
  // "fill=0.5,fail=2" changes neither value.
  AdSettings result = *this;
  std::size_t pos = 0;
  // The <= gives the text after the last comma a turn even when it is empty. "fill=1," has 7
  // characters, and the second round starts at 7 with an empty item, which is refused for lacking
  // '='. An empty flag is refused the same way.
  while (pos <= text.size()) {
    std::size_t comma = text.find(',', pos);
    if (comma == std::string_view::npos) comma = text.size();
    std::string_view item = Trim(text.substr(pos, comma - pos));
    pos = comma + 1;
    std::size_t eq = item.find('=');
    if (eq == std::string_view::npos) return "--ads: expected key=value, not '" + std::string(item) + "'";
    // Only the first '=' splits the item, so a value may contain more of them, but never a comma.
    if (auto error = result.Set(Trim(item.substr(0, eq)), Trim(item.substr(eq + 1))))
      return "--ads: " + *error;
  }
  *this = std::move(result);
  return std::nullopt;
}

// The result tells only whether the file could be read; bad lines are logged and still give true.
bool AdSettings::ApplyFile(const std::string& path, LogService& log) {
  // Only a regular file: opening a pipe or a device could wait for ever.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return false;
  ApplyText(text, path, log);
  return true;
}

// Each good line takes effect at once, so of two lines with the same key the later valid one wins.
void AdSettings::ApplyText(std::string_view text, const std::string& source, LogService& log) {
  int lineNumber = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = Trim(text.substr(start, end - start));
    start = end + 1;
    // Counted before blank and comment lines are skipped, so the logged number matches the line in
    // the file.
    ++lineNumber;
    if (line.empty() || line.front() == '#') continue;
    // Named only on the lines that need it: most lines are good.
    auto where = [&] { return source + ":" + std::to_string(lineNumber) + ": "; };
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      log.Error(where() + "expected key=value, not '" + std::string(line) + "'");
      continue;
    }
    std::string_view key = Trim(line.substr(0, eq));
    // Checked ahead of Set, which would report an unknown key as an error; here it is only worth a
    // warning.
    if (!IsKnownKey(key)) {
      log.Warning(where() + "unknown setting '" + std::string(key) + "' is ignored");
      continue;
    }
    if (auto error = Set(key, Trim(line.substr(eq + 1))))
      log.Error(where() + *error + "; the setting keeps its value");
  }
}

AdSettings AdSettings::FromDataFolder(const std::string& dataDir, LogService& log) {
  AdSettings settings;
  std::string path = (std::filesystem::path(dataDir) / kFileName).string();
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  // Tested before ec, because a missing file may set ec too and must give the defaults without a
  // log line.
  if (status.type() == std::filesystem::file_type::not_found) return settings;
  if (ec)
    log.Error("Cannot look for the ad settings " + path + " (" + ec.message() + "); the defaults apply");
  else if (status.type() != std::filesystem::file_type::regular)
    log.Error("The ad settings " + path + " are not a regular file; the defaults apply");
  else if (!settings.ApplyFile(path, log))
    log.Error("Cannot read the ad settings " + path + "; the defaults apply");
  return settings;
}

}  // namespace engine
