#pragma once
// The pop-up with the play's chain, under the unit that was just joined.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"
#include "game/play/TextAddScore.h"
#include "game/play/TextBase.h"

class UnitSushi;

class TextCombo : public TextBase {
 public:
  static constexpr const char* kSuffixJP =
      "<size=72%><cspace=-0.4em>こ<space=-0.9em>ん<space=-0.4em>ぼ</cspace></size>";
  static constexpr const char* kSuffixEN = "<size=72%>COMBO</size>";
  static constexpr float kHeightUnderUnit = 1;

  engine::Ref<UnitSushi> unitSushi;
  engine::Ref<engine::RectTransform> rectTransform;

  void AttachUnit(UnitSushi* us);
  /// The label text for a chain of `chain` joins in the current language.
  std::string ComboText(int chain) const;

  void Update() override;

 private:
  void Follow();
  float lift_ = 0;  // world units above the usual place, clear of the pop-ups beside it
  std::vector<TextAddScore::Standing> standing_;
};
