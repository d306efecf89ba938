/*
 * Runs the settings panel: every button, slider and key press ends in the same small set of
 * methods. Start attaches the handlers, Open loads the stored values into the widgets, and Update
 * handles the keys each frame until Close or a confirmed reset hides the panel. A volume takes two
 * paths, to the sound at once through ApplyVolumes and to the preference store through
 * SaveVolumes. Whether the menu is open, and which question is being asked, is read from the
 * active flags of the scene objects.
 */
#include "game/core/SettingsMenu.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "game/core/GlobalParam.h"
#include "game/core/MyDebug.h"
#include "game/core/PlayerSettings.h"
#include "game/play/TextBase.h"
#include "game/sound/ControlSound.h"

namespace {
constexpr float kKeyStep = 0.1f;  // one arrow press moves a volume by a tenth

// Rounds to the nearest step: 0.657 gives 66, where a plain cast would give 65. It also undoes the
// division by kMaxVolume exactly, so a stored 57 shown as 0.57 reads back as 57.
int ToVolume(float value) { return int(std::lround(value * PlayerSettings::kMaxVolume)); }
}  // namespace

// Widgets the scene does not have are skipped. Each slider gets its stored value before its
// handler is attached, so this first setting has no handler of the menu to run.
void SettingsMenu::Start() {
  PlayerSettings settings(Rt().Prefs());
  // The sliders show the saved volumes and, when moved, sound at once.
  if (auto* s = musicSlider.Get()) {
    s->SetValue(float(settings.MusicVolume()) / PlayerSettings::kMaxVolume);
    s->onValueChanged.push_back([this](float) { ApplyVolumes(); });
  }
  if (auto* s = soundSlider.Get()) {
    s->SetValue(float(settings.SoundVolume()) / PlayerSettings::kMaxVolume);
    s->onValueChanged.push_back([this](float) { ApplyVolumes(); });
  }
  // Binds a button to a method without arguments; the two language buttons need an argument and
  // are bound by hand.
  auto on = [this](engine::Ref<engine::Button>& button, void (SettingsMenu::*method)()) {
    if (auto* b = button.Get()) b->onClick.AddListener([this, method] { (this->*method)(); });
  };
  if (auto* b = japaneseButton.Get())
    b->onClick.AddListener([this] { ChooseLanguage(engine::SystemLanguage::Japanese); });
  if (auto* b = englishButton.Get())
    b->onClick.AddListener([this] { ChooseLanguage(engine::SystemLanguage::English); });
  on(fullscreenButton, &SettingsMenu::ToggleFullscreen);
  on(resetButton, &SettingsMenu::AskReset);
  on(closeButton, &SettingsMenu::Close);
  // Both "yes" buttons share one method, which tells the two questions apart by whether the second
  // is already showing.
  on(confirmFirstYes, &SettingsMenu::ConfirmReset);
  on(confirmSecondYes, &SettingsMenu::ConfirmReset);
  on(confirmFirstNo, &SettingsMenu::CancelReset);
  on(confirmSecondNo, &SettingsMenu::CancelReset);
}

// The panel's own active flag is the only record of the menu being open; without a panel it counts
// as closed.
bool SettingsMenu::IsOpen() const {
  const engine::SceneObject* p = panel.Get();
  return p && p->ActiveSelf();
}

void SettingsMenu::Open() {
  if (auto* p = panel.Get()) p->SetActive(true);
  PlayerSettings settings(Rt().Prefs());
  if (auto* s = musicSlider.Get()) s->SetValue(float(settings.MusicVolume()) / PlayerSettings::kMaxVolume);
  if (auto* s = soundSlider.Get()) s->SetValue(float(settings.SoundVolume()) / PlayerSettings::kMaxVolume);
  // A question left showing would make Update treat the next Enter as an answer.
  CancelReset();
  focus_ = 0;
  // Cleared here so that Close reloads the map only for a language change made during this
  // opening.
  languageChanged_ = false;
  Refresh();
}

void SettingsMenu::Close() {
  // Makes a second call do nothing, and guarantees that panel is set for the direct use below.
  if (!IsOpen()) return;
  SaveVolumes();
  CancelReset();
  panel->SetActive(false);
  // Lets TakesBackKey still claim the Escape that closed the menu, for the rest of this frame.
  closedAtFrame_ = Rt().time.frameCount;
  // The map's own texts were written in the old language: show it again in the new one.
  if (languageChanged_ && Rt().scenes.GetSceneByName("Map"))
    Rt().scenes.LoadScene("Map", engine::LoadMode::Single);
}

// Without the frame comparison, code that asks after the menu's own Update would find the menu
// closed and act on the same key press a second time.
bool SettingsMenu::TakesBackKey(engine::Runtime& runtime) {
  engine::SceneObject* object = runtime.Find(kObjectName);
  SettingsMenu* menu = object ? object->GetComponent<SettingsMenu>() : nullptr;
  return menu && (menu->IsOpen() || menu->closedAtFrame_ == runtime.time.frameCount);
}

// Both volumes are sent together, whichever slider moved; a missing slider counts as full volume.
// Nothing is stored here.
void SettingsMenu::ApplyVolumes() {
  ControlSound* sound = GlobalParam::controlSound();
  if (!sound) return;
  sound->SetVolumes(musicSlider ? ToVolume(musicSlider->Value()) : PlayerSettings::kMaxVolume,
                    soundSlider ? ToVolume(soundSlider->Value()) : PlayerSettings::kMaxVolume);
}

// Update calls this every frame while no slider is dragged, so each volume is written only when
// its rounded value differs from the stored one.
void SettingsMenu::SaveVolumes() {
  PlayerSettings settings(Rt().Prefs());
  if (auto* s = musicSlider.Get(); s && ToVolume(s->Value()) != settings.MusicVolume())
    settings.SetMusicVolume(ToVolume(s->Value()));
  if (auto* s = soundSlider.Get(); s && ToVolume(s->Value()) != settings.SoundVolume())
    settings.SetSoundVolume(ToVolume(s->Value()));
}

// The choice is stored even when it equals the current language; only a real change sets the new
// language and marks the map for reloading on Close.
void SettingsMenu::ChooseLanguage(engine::SystemLanguage language) {
  PlayerSettings(Rt().Prefs()).SetLanguage(language);
  if (MyDebug* debug = GlobalParam::debugData(); debug && debug->changeLang != language) {
    debug->changeLang = language;
    languageChanged_ = true;
  }
  Refresh();
}

void SettingsMenu::ToggleFullscreen() {
  Rt().app.fullscreen = !Rt().app.fullscreen;
  PlayerSettings(Rt().Prefs()).SetFullscreen(Rt().app.fullscreen);
  Refresh();
}

// Erases nothing: while the question shows, Update hands Enter to ConfirmReset and Escape to
// CancelReset.
void SettingsMenu::AskReset() {
  if (auto* c = confirmFirst.Get()) c->SetActive(true);
}

// Runs once for each question. The first call finds the second question hidden, shows it and
// returns; the next finds it showing and goes on to the wipe.
void SettingsMenu::ConfirmReset() {
  engine::SceneObject* first = confirmFirst.Get();
  engine::SceneObject* second = confirmSecond.Get();
  if (second && !second->ActiveSelf()) {
    second->SetActive(true);  // the second question, before anything is lost
    return;
  }
  if (first) first->SetActive(false);
  if (second) second->SetActive(false);
  engine::PrefStore& store = Rt().Prefs();
  PlayerSettings::WipeProgress(store);
  // The data version is not a setting, so the wipe takes it as well; it has to be written back
  // afterwards, or the store would be left without one.
  if (GlobalParam* global = GlobalParam::instance())
    store.SetInt(global->dataVersionKey, global->dataVersion);
  // Close is not used here because it reloads the map only after a language change, while a reset
  // needs the reload every time.
  panel->SetActive(false);
  closedAtFrame_ = Rt().time.frameCount;
  // The map shows the fresh progress: locks, quests and records as on a first launch.
  Rt().scenes.LoadScene("Map", engine::LoadMode::Single);
}

void SettingsMenu::CancelReset() {
  if (auto* c = confirmSecond.Get()) c->SetActive(false);
  if (auto* c = confirmFirst.Get()) c->SetActive(false);
}

// focus_ is an index into this list, not a Row value: with the full screen button index 3 is
// Fullscreen, without it index 3 is Reset.
std::vector<SettingsMenu::Row> SettingsMenu::Rows() const {
  std::vector<Row> rows = {Row::Music, Row::Sound, Row::Language};
  if (fullscreenButton) rows.push_back(Row::Fullscreen);
  rows.insert(rows.end(), {Row::Reset, Row::Close});
  return rows;
}

void SettingsMenu::Step(int direction) {
  switch (Rows()[std::size_t(focus_)]) {
    case Row::Music:
      if (musicSlider) musicSlider->SetValue(musicSlider->Value() + kKeyStep * float(direction));
      break;
    case Row::Sound:
      if (soundSlider) soundSlider->SetValue(soundSlider->Value() + kKeyStep * float(direction));
      break;
    // The direction names the language instead of swapping it, so pressing right twice stays on
    // English.
    case Row::Language:
      ChooseLanguage(direction < 0 ? engine::SystemLanguage::Japanese : engine::SystemLanguage::English);
      break;
    // With only two states, left and right both flip it.
    case Row::Fullscreen:
      ToggleFullscreen();
      break;
    default:
      break;
  }
}

void SettingsMenu::Press() {
  switch (Rows()[std::size_t(focus_)]) {
    case Row::Language: {
      MyDebug* debug = GlobalParam::debugData();
      // Enter swaps the language, unlike the arrows; without debug data it picks Japanese.
      ChooseLanguage(debug && debug->isJP() ? engine::SystemLanguage::English
                                            : engine::SystemLanguage::Japanese);
      break;
    }
    case Row::Fullscreen:
      ToggleFullscreen();
      break;
    case Row::Reset:
      AskReset();
      break;
    case Row::Close:
      Close();
      break;
    default:
      break;
  }
}

void SettingsMenu::Update() {
  if (!IsOpen()) return;
  const engine::Input& input = Rt().Service<engine::Input>();
  // Taken once before any key is handled, so the Enter that opens the first question cannot also
  // answer it in the same frame.
  const bool asking =
      (confirmFirst && confirmFirst->ActiveSelf()) || (confirmSecond && confirmSecond->ActiveSelf());
  if (input.GetKeyUp(engine::KeyCode::Escape)) {
    if (asking) {
      CancelReset();
    } else {
      Close();
    }
    return;
  }
  // While a question shows, the rows behind it do not react to keys.
  if (asking) {
    if (input.GetKeyDown(engine::KeyCode::Return)) ConfirmReset();
    return;
  }
  const int rows = int(Rows().size());
  if (input.GetKeyDown(engine::KeyCode::DownArrow)) focus_ = (focus_ + 1) % rows;
  // Adding rows first keeps the remainder from going negative: with six rows, up from 0 gives (0 +
  // 5) % 6 = 5.
  if (input.GetKeyDown(engine::KeyCode::UpArrow)) focus_ = (focus_ + rows - 1) % rows;
  if (input.GetKeyDown(engine::KeyCode::LeftArrow)) Step(-1);
  if (input.GetKeyDown(engine::KeyCode::RightArrow)) Step(+1);
  if (input.GetKeyDown(engine::KeyCode::Return)) Press();
  // Press may just have closed the menu through the Close row.
  if (IsOpen()) PlaceFocus();
  // A slider let go, or moved by a key: keep the new volume.
  if (!(musicSlider && musicSlider->Dragging()) && !(soundSlider && soundSlider->Dragging())) SaveVolumes();
}

// Moves the mark to the focused row's object; if that widget is missing, the mark stays where it
// was.
void SettingsMenu::PlaceFocus() {
  engine::RectTransform* mark = focusMark.Get();
  if (!mark) return;
  engine::SceneObject* row = nullptr;
  switch (Rows()[std::size_t(focus_)]) {
    case Row::Music:
      row = musicSlider ? &musicSlider->Object() : nullptr;
      break;
    case Row::Sound:
      row = soundSlider ? &soundSlider->Object() : nullptr;
      break;
    case Row::Language:
      // This row has two buttons, so the mark goes to the object that holds the Japanese one, not
      // to either button.
      row = japaneseButton ? japaneseButton->Object().Parent() : nullptr;
      break;
    case Row::Fullscreen:
      row = fullscreenButton ? &fullscreenButton->Object() : nullptr;
      break;
    case Row::Reset:
      row = resetButton ? &resetButton->Object() : nullptr;
      break;
    case Row::Close:
      row = closeButton ? &closeButton->Object() : nullptr;
      break;
  }
  if (!row) return;
  mark->SetWorldPosition(engine::RectTransform::Of(*row).WorldPosition());
}

// Called after anything that changes what the panel says. Without debug data the language comes
// from MyDebug::IsJapanese instead.
void SettingsMenu::Refresh() {
  MyDebug* debug = GlobalParam::debugData();
  const bool jp = debug ? debug->isJP() : MyDebug::IsJapanese();
  for (Label& label : labels)
    if (TextBase* t = label.text.Get()) t->text(jp ? label.japanese : label.english);
  if (TextBase* t = fullscreenState.Get())
    t->text(Rt().app.fullscreen ? (jp ? "オン" : "On") : (jp ? "オフ" : "Off"));
  // The chosen language's button stands out; the other is dimmed.
  auto mark = [](engine::Button* b, bool chosen) {
    if (b && b->targetGraphic)
      b->targetGraphic->color = chosen ? glm::vec4(1) : glm::vec4(0.6f, 0.6f, 0.6f, 1);
  };
  mark(japaneseButton.Get(), jp);
  mark(englishButton.Get(), !jp);
  PlaceFocus();
}
