/*
 * Reads and writes the player's choices in the preference store. Volumes are clamped in both
 * directions, while an unusable language or window size reads as no value. WipeProgress clears the
 * other entries of the same store, told apart by key prefix.
 */
#include "game/core/PlayerSettings.h"

#include <algorithm>
#include <vector>

// Tests for a prefix only: "SettingA" matches, "MySetting" does not.
bool PlayerSettings::IsSettingKey(const std::string& key) { return key.rfind("Setting", 0) == 0; }

void PlayerSettings::WipeProgress(engine::PrefStore& store) {
  // Keys are gathered first, so nothing is deleted while the store's entries are being walked.
  std::vector<std::string> doomed;
  for (const auto& entry : store.All())
    if (!IsSettingKey(entry.first)) doomed.push_back(entry.first);
  for (const std::string& key : doomed) store.DeleteKey(key);
}

int PlayerSettings::Volume(const char* key) const {
  return std::clamp(store_.GetInt(key, kMaxVolume), 0, kMaxVolume);
}

void PlayerSettings::SetVolume(const char* key, int volume) {
  store_.SetInt(key, std::clamp(volume, 0, kMaxVolume));
}

std::optional<engine::SystemLanguage> PlayerSettings::Language() const {
  switch (store_.GetInt(kLanguage)) {
    case 1:
      return engine::SystemLanguage::Japanese;
    case 2:
      return engine::SystemLanguage::English;
    // Any other number counts as no choice, and MyDebug then keeps its default.
    default:
      return std::nullopt;
  }
}

void PlayerSettings::SetLanguage(engine::SystemLanguage language) {
  // Every language but Japanese is stored as 2 and so reads back as English.
  store_.SetInt(kLanguage, language == engine::SystemLanguage::Japanese ? 1 : 2);
}

std::optional<PlayerSettings::WindowPlacement> PlayerSettings::Window() const {
  if (!store_.HasKey(kWindowWidth) || !store_.HasKey(kWindowHeight)) return std::nullopt;
  WindowPlacement p{store_.GetInt(kWindowX), store_.GetInt(kWindowY), store_.GetInt(kWindowWidth),
                    store_.GetInt(kWindowHeight)};
  // Only the size is checked; a negative position is passed on as stored.
  if (p.width <= 0 || p.height <= 0) return std::nullopt;
  return p;
}

void PlayerSettings::SetWindow(const WindowPlacement& placement) {
  store_.SetInt(kWindowX, placement.x);
  store_.SetInt(kWindowY, placement.y);
  store_.SetInt(kWindowWidth, placement.width);
  store_.SetInt(kWindowHeight, placement.height);
}
