/*
 * Sets up the map once its scene starts, then routes the back key, app pauses and button switching
 * to the buttons and their dialogs. Start gives each button it gathers a link back here, through
 * which MapButton::MoveScene and the decide state reach the other buttons and the loading screen.
 * It matches the next quest against stage rows that the buttons look up in their own Start, so it
 * depends on running after them.
 */
#include "game/map/MainMap.h"

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RichTextLabel.h"
#include "game/ads/AdsFolder.h"
#include "game/ads/AdsResume.h"
#include "game/ads/BannerVisibility.h"
#include "game/core/GlobalParam.h"
#include "game/core/SettingsMenu.h"
#include "game/data/QuestData.h"
#include "game/data/StageData.h"
#include "game/map/MapButton.h"
#include "game/map/QuestDialog.h"
#include "game/sound/ControlSound.h"

namespace {

std::vector<MapButton*> ActiveButtons(const engine::Ref<engine::Canvas>& canvas) {
  if (!canvas) return {};
  return canvas->Object().GetComponentsInChildren<MapButton>();
}

}  // namespace

void MainMap::OnCreated() { GlobalParam::CheckLoadDataScene(); }

void MainMap::Start() {
  if (AdsFolder* ads = GlobalParam::ads()) {
    SetBannerVisible(ads->bottomLeftBanner, false);
    SetBannerVisible(ads->bottomBanner, true);
  }
  if (ControlSound* sound = GlobalParam::controlSound()) sound->Play(ControlSound::BGMType::Map);

  QuestData* quests = GlobalParam::questData();
  std::shared_ptr<QuestDataCell> quest = quests ? quests->GetNextQuest() : nullptr;

  // Until the first finished play only the first stage is offered, and no quest with it.
  StageData* stages = GlobalParam::stageData();
  // Without stage data this branch is skipped and no button is hidden.
  if (stages && stages->GetTotalPlayCount() == 0) {
    for (MapButton* button : ActiveButtons(canvas)) {
      if (button->stageName == "Stage01") continue;
      button->Object().SetActive(false);
      // The label is switched off on its own, so hiding it does not depend on where it sits
      // relative to the button's object.
      if (button->textImage) button->textImage->Object().SetActive(false);
    }
    quest = nullptr;
  }

  for (MapButton* button : ActiveButtons(canvas)) {
    button->mainMap = this;
    if (!quest || !button->IsQuestStage(quest) || !questDialogTemplate) continue;
    engine::SceneObject& dialogObject = Rt().Instantiate(*questDialogTemplate, &canvas->Object());
    QuestDialog* dialog = dialogObject.GetComponent<QuestDialog>();
    button->questDialog = dialog;
    if (dialog) dialog->SetParentAndArrow(button, quest);
  }
}

void MainMap::Update() {
  if (!Rt().Service<engine::Input>().GetKeyUp(engine::KeyCode::Escape)) return;
  if (SettingsMenu::TakesBackKey(Rt())) return;  // the open settings panel steps back first
  bool closed = false;
  for (MapButton* button : ActiveButtons(canvas)) {
    QuestDialog* dialog = button->questDialog.Get();
    if (!dialog || !dialog->isDialog() || !dialog->cancelButton) continue;
    // Goes through the cancel button's click, so the key does the same as a tap on that button.
    dialog->cancelButton->onClick.Invoke();
    closed = true;
  }
  if (!closed) Rt().app.Quit();
}

void MainMap::OnApplicationPause(bool paused) {
  if (adsResume) adsResume->ShowOnResume(paused);
}

void MainMap::SetAllButtonEnable(bool flag) {
  for (MapButton* button : ActiveButtons(canvas)) {
    engine::Button* control = button->Object().GetComponentInChildren<engine::Button>();
    // MapButton::Start makes a locked stage's control non-interactable; skipping it in both
    // directions keeps the button untouched when the others come back on.
    if (!control || !control->interactable) continue;
    control->SetEnabled(flag);
    if (!flag) continue;
    // Switching the object off and on restarts its state machine at idle.
    button->Object().SetActive(false);
    // Entering idle again also refreshes ExistDialog through MapButtonIdle.
    button->Object().SetActive(true);
  }
}
