#pragma once
// The settings panel's behaviour: music and sound volumes (applied at once, saved when the player lets
// go), the language, full screen, and a progress reset behind two confirmations. Touch, mouse and keys
// all work: up/down choose a row, left/right change it, Enter presses it, Escape (the back key) steps back.
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

class TextBase;

class SettingsMenu : public engine::Component {
 public:
  /// The name of the object that carries the menu in every scene that has one.
  static constexpr const char* kObjectName = "Settings";

  engine::Ref<engine::SceneObject> panel;          // shown while the menu is open
  engine::Ref<engine::SceneObject> confirmFirst;   // "erase?" over the panel
  engine::Ref<engine::SceneObject> confirmSecond;  // "really?" over the first
  engine::Ref<engine::Slider> musicSlider;
  engine::Ref<engine::Slider> soundSlider;
  engine::Ref<engine::Button> japaneseButton;
  engine::Ref<engine::Button> englishButton;
  engine::Ref<engine::Button> fullscreenButton;  // none where there is no desktop to fill
  engine::Ref<engine::Button> resetButton;
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::Button> confirmFirstYes, confirmFirstNo, confirmSecondYes, confirmSecondNo;
  engine::Ref<engine::RectTransform> focusMark;  // follows the row the keys move
  engine::Ref<TextBase> fullscreenState;

  struct Label {
    engine::Ref<TextBase> text;
    std::string english, japanese;
  };
  std::vector<Label> labels;  // rewritten when the language changes

  void Open();
  void Close();
  bool IsOpen() const;
  /// Whether this frame's back key belongs to an open menu (or one it just closed) in `runtime`.
  static bool TakesBackKey(engine::Runtime& runtime);

  void ChooseLanguage(engine::SystemLanguage language);
  void ToggleFullscreen();
  void AskReset();
  void ConfirmReset();
  void CancelReset();

  void Start() override;
  void Update() override;

 private:
  enum class Row { Music, Sound, Language, Fullscreen, Reset, Close };
  std::vector<Row> Rows() const;
  void Step(int direction);  // left/right on the focused row
  void Press();              // Enter on the focused row
  void PlaceFocus();
  void Refresh();
  void SaveVolumes();
  void ApplyVolumes();

  int focus_ = 0;
  long closedAtFrame_ = -1;
  bool languageChanged_ = false;
};
