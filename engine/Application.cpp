/*
 * Works out the system language when an Application is constructed, from the locale variables of
 * the environment. DetectSystemLanguage picks the variable, and LanguageFromLocale turns its text
 * into a SystemLanguage through a table of language codes. A later change to the environment does
 * not reach the stored value.
 */
#include "engine/Application.h"

#include <cstdlib>
#include <utility>

namespace engine {

Application::Application() : systemLanguage(DetectSystemLanguage()) {}

SystemLanguage Application::LanguageFromLocale(const std::string& locale) {
  // The territory plays no part in the lookup, so "zh_TW" gives Chinese, not ChineseTraditional.
  static const std::pair<const char*, SystemLanguage> codes[] = {
      {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
      {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
      {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
      {"zh", SystemLanguage::Chinese},       {"cs", SystemLanguage::Czech},
      {"da", SystemLanguage::Danish},        {"nl", SystemLanguage::Dutch},
      {"en", SystemLanguage::English},       {"et", SystemLanguage::Estonian},
      {"fo", SystemLanguage::Faroese},       {"fi", SystemLanguage::Finnish},
      {"fr", SystemLanguage::French},        {"de", SystemLanguage::German},
      {"el", SystemLanguage::Greek},         {"he", SystemLanguage::Hebrew},
      {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},
      {"id", SystemLanguage::Indonesian},    {"it", SystemLanguage::Italian},
      {"ja", SystemLanguage::Japanese},      {"ko", SystemLanguage::Korean},
      {"lv", SystemLanguage::Latvian},       {"lt", SystemLanguage::Lithuanian},
      {"nb", SystemLanguage::Norwegian},     {"no", SystemLanguage::Norwegian},
      {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
      {"ro", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},
      {"sh", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
      {"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},
      {"sv", SystemLanguage::Swedish},       {"th", SystemLanguage::Thai},
      {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
      {"vi", SystemLanguage::Vietnamese},
  };
  // Keeps what stands before the territory, encoding or modifier: "pt_BR.UTF-8" becomes "pt".
  // Without a separator the whole name stays, so "C" is compared as "C" and matches no code.
  std::string code = locale.substr(0, locale.find_first_of("_.@"));
  for (auto& [c, lang] : codes)
    if (code == c) return lang;
  return SystemLanguage::Unknown;
}

SystemLanguage Application::DetectSystemLanguage() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    // The first variable that is set and not empty decides alone: LC_ALL=C gives Unknown even if
    // LANG is "ja_JP.UTF-8".
    if (v && *v) return LanguageFromLocale(v);
  }
  return SystemLanguage::Unknown;
}

}  // namespace engine
