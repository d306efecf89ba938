/*
 * Builds the settings panel out of the UI kit and hands its working parts to a SettingsMenu
 * component. AddSettingsPanel creates a holder with the menu on it, then a hidden panel with the
 * rows, and last two confirmation dialogs above them. The helpers fill the menu as they go: each
 * localized text is listed in menu.labels, and buttons, sliders and dialogs are stored in its
 * fields. A gear button is made separately and tied to the menu by OpensSettings.
 */
#include "content/SettingsPanel.h"

#include <functional>
#include <string>

#include "content/UiKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/core/SettingsMenu.h"
#include "game/play/TextBase.h"
#include "game/sound/AttachSound.h"

namespace content {
namespace {

using engine::SceneObject;
using glm::vec2;

const glm::vec4 kInk{0.29f, 0.17f, 0.11f, 1};
const glm::vec4 kDim{0.1f, 0.06f, 0.04f, 0.6f};
// Less than half opaque, so the board's art shows through the focus mark.
const glm::vec4 kFocus{1, 0.85f, 0.3f, 0.45f};

// The sound component goes on the button's own object, with Click as its single effect. Playing on
// awake is turned off, since the sound belongs to the click and not to the button's appearance.
void AddClickSound(engine::Button& button) {
  auto& sound = button.Object().AddComponent<AttachSound>();
  sound.playOnAwake = false;
  sound.seArray = {ControlSound::SEType::Click};
}

// Creates the text and lists it in menu.labels with both wordings, so the menu can reach it when
// the language changes. AddText gets copies because the same strings are moved into the list right
// after; moving them in the first call would leave the entry empty.
TextBase& AddLocalized(SettingsMenu& menu, SceneObject& object, std::string english, std::string japanese,
                       const TextStyle& style) {
  TextBase& text = AddText(object, english, japanese, style);
  menu.labels.push_back({&text, std::move(english), std::move(japanese)});
  return text;
}

// The image on the button's own object takes the touch. The label is a stretched child that never
// takes one, so a press on the words still lands on the button.
engine::Button& AddPanelButton(SettingsMenu& menu, SceneObject& parent, const char* name, const char* sprite,
                               vec2 position, vec2 size, std::string english, std::string japanese,
                               float fontSize = 52) {
  engine::RectTransform& rect = AddRect(parent, name, position, size);
  AddImage(rect.Object(), sprite, true);
  auto& button = rect.Object().AddComponent<engine::Button>();
  AddClickSound(button);
  AddLocalized(menu, AddStretched(rect.Object(), "Label").Object(), std::move(english), std::move(japanese),
               {.fontSize = fontSize});
  return button;
}

// Only the row's invisible image takes touches; track, fill and knob are left out of it. The row
// is 100 high, like the knob, while the track is 64, so the knob's full height can be pressed.
engine::Slider& AddVolumeSlider(SceneObject& parent, const char* name, vec2 position) {
  engine::RectTransform& rect = AddRect(parent, name, position, {640, 100});
  AddImage(rect.Object(), "", true).color = glm::vec4(0);  // the whole row takes the press
  auto& slider = rect.Object().AddComponent<engine::Slider>();
  engine::RectTransform& track = AddRect(rect.Object(), "Track", {0, 0}, {640, 64});
  AddImage(track.Object(), "slider_track");
  engine::RectTransform& fill = engine::RectTransform::CreateChild(track.Object(), "Fill");
  AddImage(fill.Object(), "slider_fill");
  engine::RectTransform& knob = AddRect(track.Object(), "Knob", {0, 0}, {100, 100});
  AddImage(knob.Object(), "slider_knob");
  slider.fillRect = &fill;
  slider.handleRect = &knob;
  return slider;
}

// Builds one hidden yes/no dialog over the whole of `parent` and returns its shade, the object to
// activate for showing it. The shade's image takes touches, so nothing under it can be pressed
// meanwhile. The two buttons are handed back through `yes` and `no`.
SceneObject& AddConfirm(SettingsMenu& menu, SceneObject& parent, const char* name, std::string english,
                        std::string japanese, engine::Ref<engine::Button>& yes,
                        engine::Ref<engine::Button>& no) {
  engine::RectTransform& shade = AddStretched(parent, name);
  AddImage(shade.Object(), "", true).color = kDim;
  engine::RectTransform& board = AddRect(shade.Object(), "Board", {0, 0}, {900, 760});
  AddImage(board.Object(), "quest_dialog", true);
  AddLocalized(menu, AddRect(board.Object(), "Heading", {0, 316}, {400, 70}).Object(), "Reset", "リセット",
               {.fontSize = 50, .color = {1, 0.93f, 0.75f, 1}});
  AddLocalized(menu, AddRect(board.Object(), "Question", {0, 90}, {740, 300}).Object(), std::move(english),
               std::move(japanese), {.fontSize = 58, .color = kInk});
  // The buttons are 340 wide and centred at -190 and 190, so they span -360 to -20 and 20 to 360,
  // with a gap of 40 between them.
  yes =
      &AddPanelButton(menu, board.Object(), "Erase", "button_red", {-190, -210}, {340, 140}, "Erase", "消す");
  no = &AddPanelButton(menu, board.Object(), "Cancel", "button_green", {190, -210}, {340, 140}, "Cancel",
                       "やめる");
  shade.Object().SetActive(false);
  return shade.Object();
}

}  // namespace

SettingsMenu& AddSettingsPanel(SceneObject& canvas) {
  // The holder has no picture of its own: touches pass it while the panel is closed.
  engine::RectTransform& holder = AddStretched(canvas, SettingsMenu::kObjectName);
  // The menu sits on the holder, which stays active; only the panel below it is switched off, so
  // closing does not deactivate the component.
  auto& menu = holder.Object().AddComponent<SettingsMenu>();

  engine::RectTransform& panel = AddStretched(holder.Object(), "Panel");
  AddImage(panel.Object(), "", true).color = kDim;  // nothing behind takes a touch while it is open
  menu.panel = &panel.Object();
  // Positions below count from the board's centre, y upwards. With a height of 1320 its top edge
  // is at 660, and the title, centred at 596 and 80 high, reaches 636.
  engine::RectTransform& board = AddRect(panel.Object(), "Board", {0, 0}, {920, 1320});
  AddImage(board.Object(), "settings_board", true);
  // Added before the rows, so that it is drawn behind them. It takes no touches, and the menu
  // keeps it as focusMark.
  engine::RectTransform& focus = AddRect(board.Object(), "Focus", {0, 0}, {820, 130});
  AddImage(focus.Object(), "").color = kFocus;
  menu.focusMark = &focus;

  AddLocalized(menu, AddRect(board.Object(), "Title", {0, 596}, {400, 80}).Object(), "Settings", "設定",
               {.fontSize = 56, .color = {1, 0.93f, 0.75f, 1}});
  const TextStyle rowTitle{.fontSize = 46, .color = kInk, .alignment = engine::TextAlignment::Left};
  AddLocalized(menu, AddRect(board.Object(), "MusicTitle", {-10, 450}, {700, 60}).Object(), "Music",
               "おんがく", rowTitle);
  menu.musicSlider = &AddVolumeSlider(board.Object(), "Music", {0, 370});
  AddLocalized(menu, AddRect(board.Object(), "SoundTitle", {-10, 250}, {700, 60}).Object(),
               "Sound and voices", "こうかおん・ボイス", rowTitle);
  menu.soundSlider = &AddVolumeSlider(board.Object(), "Sound", {0, 170});

  AddLocalized(menu, AddRect(board.Object(), "LanguageTitle", {-10, 50}, {700, 60}).Object(), "Language",
               "げんご", rowTitle);
  engine::RectTransform& languages = AddRect(board.Object(), "Language", {0, -40}, {720, 120});
  // Both wordings are the same on purpose: each button names its language in that language,
  // whichever one is being shown.
  menu.japaneseButton = &AddPanelButton(menu, languages.Object(), "Japanese", "button_green", {-180, 0},
                                        {330, 120}, "日本語", "日本語");
  menu.englishButton = &AddPanelButton(menu, languages.Object(), "English", "button_green", {180, 0},
                                       {330, 120}, "English", "English");

  AddLocalized(menu, AddRect(board.Object(), "FullscreenTitle", {-110, -190}, {480, 60}).Object(),
               "Full screen", "フルスクリーン", rowTitle);
  // Not made with AddPanelButton, because that would list the label in menu.labels with fixed
  // wordings. This label starts empty and is reached through fullscreenState instead.
  engine::RectTransform& full = AddRect(board.Object(), "Fullscreen", {230, -190}, {260, 110});
  AddImage(full.Object(), "button_green", true);
  auto& fullButton = full.Object().AddComponent<engine::Button>();
  AddClickSound(fullButton);
  menu.fullscreenButton = &fullButton;
  menu.fullscreenState = &AddText(AddStretched(full.Object(), "Label").Object(), "", "", {.fontSize = 48});

  menu.resetButton = &AddPanelButton(menu, board.Object(), "Reset", "button_red", {0, -340}, {620, 130},
                                     "Reset progress", "きろくをリセット");
  menu.closeButton = &AddPanelButton(menu, board.Object(), "Close", "button_green", {0, -500}, {460, 130},
                                     "Close", "とじる");

  // Both dialogs are children of the panel added after the board, so they cover it and disappear
  // with the panel. The second comes after the first and would lie over it.
  SceneObject& first = AddConfirm(
      menu, panel.Object(), "ConfirmFirst", "Erase every play count, high score and quest?",
      "プレイ回数・ハイスコア・クエストを\nぜんぶ消しますか？", menu.confirmFirstYes, menu.confirmFirstNo);
  SceneObject& second =
      AddConfirm(menu, panel.Object(), "ConfirmSecond", "Really erase? This cannot be undone.",
                 "本当に消しますか？\nもとにはもどせません。", menu.confirmSecondYes, menu.confirmSecondNo);
  menu.confirmFirst = &first;
  menu.confirmSecond = &second;
  // Hidden once everything is in place, so the menu starts closed.
  panel.Object().SetActive(false);
  return menu;
}

// Makes the button only; without OpensSettings or another listener a click on it opens nothing.
engine::Button& AddSettingsButton(SceneObject& parent, vec2 position, vec2 anchor, float size) {
  engine::RectTransform& rect = AddRect(parent, "SettingsButton", position, {size, size}, anchor);
  AddImage(rect.Object(), "button_settings", true);
  auto& button = rect.Object().AddComponent<engine::Button>();
  AddClickSound(button);
  return button;
}

// The listener keeps a Ref and looks the menu up at each click, so a click that comes after the
// menu is gone does nothing. A plain reference captured here would dangle.
void OpensSettings(engine::Button& button, SettingsMenu& menu) {
  button.onClick.AddListener([ref = engine::Ref<SettingsMenu>(&menu)] {
    if (SettingsMenu* m = ref.Get()) m->Open();
  });
}

}  // namespace content
