/*
 * Swaps two shared ad banners as a menu opens and closes, and writes the menu's button labels once
 * at start. The label text is split at newlines and handed to the child objects in order. Both
 * banner handlers go through one helper, so the rectangle and the bottom-left banner are always
 * asked for opposite states.
 */
#include "game/play/MenuManager.h"

#include <cstddef>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsFolder.h"
#include "game/ads/BannerVisibility.h"
#include "game/ads/GoogleMobileAdsBanner.h"
#include "game/core/GlobalParam.h"
#include "game/core/MyDebug.h"
#include "game/play/TextBase.h"

namespace {

// Keeps empty lines, so positions stay aligned with the children: "a\n\nb" gives "a", "" and "b".
// An empty text still gives one empty line.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  while (true) {
    std::size_t end = text.find('\n', begin);
    lines.push_back(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
    if (end == std::string::npos) return lines;
    begin = end + 1;
  }
}

// The rectangle banner in place of the play's bottom-left banner, or back.
void ShowRectangle(bool show) {
  AdsFolder* ads = GlobalParam::ads();
  if (!ads) return;
  SetBannerVisible(ads->rectangleBanner, show);
  SetBannerVisible(ads->bottomLeftBanner, !show);
}

}  // namespace

bool MenuManager::IsAdsLoadDone() const {
  AdsFolder* ads = GlobalParam::ads();
  return ads && ads->rectangleBanner && ads->rectangleBanner->IsLoadDone();
}

void MenuManager::Cancel() {
  if (cancelButton) cancelButton->onClick.Invoke();
}

void MenuManager::Start() {
  if (buttonText.empty()) return;
  std::vector<std::string> lines = SplitLines(MyDebug::IsJapanese() ? buttonTextJP : buttonText);
  std::vector<engine::SceneObject*> children = Object().Children();
  // Child and line are paired by position. A child without a TextBase still uses up its line, and
  // children beyond the last line keep their labels.
  for (std::size_t i = 0; i < children.size() && i < lines.size(); ++i)
    if (auto* label = children[i]->GetComponent<TextBase>()) label->text(lines[i]);
}

void MenuManager::OnEnabled() {
  if (isUseAdsBanner) ShowRectangle(true);
}

void MenuManager::OnDisabled() {
  if (isUseAdsBanner) ShowRectangle(false);
}
