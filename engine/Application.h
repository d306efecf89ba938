#pragma once
// The application as the game sees it: system language, quitting, foreground state.
#include <string>

#include "engine/EnumReflect.h"

namespace engine {

ENGINE_ENUM(SystemLanguage, Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish,
            Dutch, English, Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic,
            Indonesian, Italian, Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese,
            Romanian, Russian, SerboCroatian, Slovak, Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian,
            Vietnamese, ChineseSimplified, ChineseTraditional, Unknown)

class Application {
 public:
  Application();

  SystemLanguage systemLanguage = SystemLanguage::Unknown;

  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }
  bool IsPaused() const { return paused_; }
  /// Whether the game asks to fill the desktop; a window follows it before its next frame, a headless run
  /// has nothing to fill.
  bool fullscreen = false;

  /// The language of a locale name such as "ja_JP.UTF-8"; Unknown for "C", "POSIX" or anything unrecognised.
  static SystemLanguage LanguageFromLocale(const std::string& locale);
  /// From LC_ALL, LC_MESSAGES, then LANG, as the C library reads them.
  static SystemLanguage DetectSystemLanguage();

 private:
  friend class Runtime;
  bool quitRequested_ = false;
  bool paused_ = false;
};

}  // namespace engine
