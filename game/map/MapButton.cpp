/*
 * Binds a button to its stage row at start and carries a tap on towards the scene load. MoveScene
 * only fires the trigger; the state behaviours take over from there, and MapButtonDecide calls
 * StartLoading on entry. The row found in Start decides whether the button can match a quest and
 * whether it gets the loading screen.
 */
#include "game/map/MapButton.h"

#include "engine/anim/StateMachine.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichTextLabel.h"
#include "game/ads/AdsResume.h"
#include "game/core/GlobalParam.h"
#include "game/core/MultiSceneLoader.h"
#include "game/core/MyDebug.h"
#include "game/data/QuestData.h"
#include "game/data/StageData.h"
#include "game/map/MainMap.h"
#include "game/map/QuestDialog.h"

bool MapButton::IsQuestStage(const std::shared_ptr<QuestDataCell>& questCell) const {
  return questCell && stageCell && questCell->stage == stageCell->type;
}

void MapButton::MoveScene() {
  // Comes before the trigger, so a second tap cannot choose another button while this one
  // animates.
  if (mainMap) mainMap->SetAllButtonEnable(false);
  if (questDialog) questDialog->Object().SetAsLastSibling();
  if (auto* machine = GetComponent<engine::StateMachine>()) machine->SetTrigger(kTap);
}

void MapButton::StartLoading() {
  if (mainMap && mainMap->adsResume) mainMap->adsResume->enableShow = false;
  if (MultiSceneLoader* loader = GlobalParam::multiSceneLoader(Rt()))
    loader->StartLoadingMap(mainName, stageName);
}

void MapButton::Start() {
  StageData* stages = GlobalParam::stageData(Rt());
  stageCell = stages ? stages->GetCellFromName(stageName) : nullptr;
  // Nothing below applies without a row, so the control and labels keep the settings they had in
  // the scene.
  if (!stageCell) return;

  if (textImage && MyDebug::IsJapanese(Rt())) {
    textImage->text = stageCell->name_jp;
    textImage->lineSpacing = 0;
    textImage->Object().transform.SetLocalScale({1, 1, 0});
  }

  QuestData* quests = GlobalParam::questData(Rt());
  std::shared_ptr<QuestDataCell> unlock = quests ? quests->GetQuest(stageCell->type) : nullptr;
  // No unlock quest, or no quest data at all, counts as open. With an unfinished quest, open is
  // false: the control stops reacting and hiddenText takes the place of the label and the sushi.
  bool open = !unlock || unlock->isComplete(Rt().Prefs());

  if (auto* control = Object().GetComponentInChildren<engine::Button>()) control->interactable = open;
  if (textImage) textImage->SetEnabled(open);
  if (sushiImage) sushiImage->SetEnabled(open);
  if (hiddenText) hiddenText->SetEnabled(!open);
}
