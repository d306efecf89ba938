#pragma once
// The player's own settings, kept in the preference store beside the progress under keys of their own
// ("Setting..."), which neither the data-version wipe nor the progress reset touch.
#include <optional>
#include <string>

#include "engine/Application.h"
#include "engine/PrefStore.h"

class PlayerSettings {
 public:
  static constexpr const char* kMusicVolume = "SettingMusicVolume";  // 0..100
  static constexpr const char* kSoundVolume = "SettingSoundVolume";  // effects and voices, 0..100
  static constexpr const char* kLanguage = "SettingLanguage";        // 1 Japanese, 2 English; absent: none
  static constexpr const char* kFullscreen = "SettingFullscreen";
  static constexpr const char* kWindowX = "SettingWindowX";
  static constexpr const char* kWindowY = "SettingWindowY";
  static constexpr const char* kWindowWidth = "SettingWindowWidth";
  static constexpr const char* kWindowHeight = "SettingWindowHeight";
  static constexpr int kMaxVolume = 100;

  explicit PlayerSettings(engine::PrefStore& store) : store_(store) {}

  static bool IsSettingKey(const std::string& key);
  /// Deletes every key but the settings: the data-version wipe and the player's progress reset.
  static void WipeProgress(engine::PrefStore& store);

  /// Full volume until the player moves the slider.
  int MusicVolume() const { return Volume(kMusicVolume); }
  int SoundVolume() const { return Volume(kSoundVolume); }
  void SetMusicVolume(int volume) { SetVolume(kMusicVolume, volume); }
  void SetSoundVolume(int volume) { SetVolume(kSoundVolume, volume); }

  /// The language the player chose; none until they choose one.
  std::optional<engine::SystemLanguage> Language() const;
  void SetLanguage(engine::SystemLanguage language);

  bool Fullscreen() const { return store_.GetInt(kFullscreen) != 0; }
  void SetFullscreen(bool on) { store_.SetInt(kFullscreen, on ? 1 : 0); }

  struct WindowPlacement {
    int x = 0, y = 0, width = 0, height = 0;
  };
  std::optional<WindowPlacement> Window() const;
  void SetWindow(const WindowPlacement& placement);

 private:
  int Volume(const char* key) const;
  void SetVolume(const char* key, int volume);

  engine::PrefStore& store_;
};
