/*
 * Fills the dialog with a quest, keeps the closed bubble beside its stage button and turns taps
 * into state changes. Whether it is open is stored only as a flag in the state machine, which the
 * taps, Update and MainMap's back key all read through isDialog. SetParentAndArrow has to come
 * first, because placement, icon taps and loading do nothing without the button link. The decide
 * state calls StartDialogLoading on entry.
 */
#include "game/map/QuestDialog.h"

#include <cmath>
#include <glm/glm.hpp>

#include "engine/anim/StateMachine.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GlobalParam.h"
#include "game/core/MultiSceneLoader.h"
#include "game/core/MyDebug.h"
#include "game/data/QuestData.h"
#include "game/map/MainMap.h"
#include "game/map/MapButton.h"
#include "game/map/MapLoading.h"
#include "game/play/TextBase.h"

engine::StateMachine* QuestDialog::Machine() const { return GetComponent<engine::StateMachine>(); }

bool QuestDialog::isDialog() const {
  engine::StateMachine* machine = Machine();
  return machine && machine->GetBool(kDialog);
}

void QuestDialog::SetParentAndArrow(MapButton* mapButton, std::shared_ptr<QuestDataCell> questCell) {
  this->mapButton = mapButton;
  this->questCell = std::move(questCell);
  // The button link is already set at this point, so a dialog without a quest still follows its
  // button and just keeps its old texts.
  if (!this->questCell) return;
  const bool jp = MyDebug::IsJapanese(Rt());
  if (textTitle) textTitle->text(this->questCell->GetTitleText(jp));
  if (textScore) textScore->text(this->questCell->GetScoreText(jp));
  if (textDescription) textDescription->text(this->questCell->GetDescriptionText(jp));
}

void QuestDialog::TapStateBase() {
  if (isDialog())
    TapStateOfDialog();
  else
    TapStateOfIcon();
}

void QuestDialog::TapStateOfDialog() {
  if (engine::StateMachine* machine = Machine()) machine->SetTrigger(kDecide);
}

void QuestDialog::TapStateOfIcon() {
  if (!mapButton) return;
  // Reuses the stage button's own click, so the closed bubble acts as an extension of that button.
  if (auto* control = mapButton->GetComponent<engine::Button>()) control->onClick.Invoke();
}

void QuestDialog::TapStateBackground() {
  if (engine::StateMachine* machine = Machine()) machine->SetBool(kDialog, false);
  // Undoes the switch-off done by MapButton::MoveScene; without it the map would stay unresponsive
  // after the dialog closes.
  if (mapButton && mapButton->mainMap) mapButton->mainMap->SetAllButtonEnable(true);
}

void QuestDialog::StartDialogLoading() {
  if (!mapButton) return;
  mapButton->StartLoading();
  // Set before the loading screen is asked for, since ControlSequence::Start of the coming play
  // takes this quest and clears it.
  if (QuestData* quests = GlobalParam::questData(Rt())) quests->currentQuest = questCell;
  if (!mapButton->mainMap || !mapButton->mainMap->mapLoading) return;
  mapButton->mainMap->mapLoading->StartLoading(mapButton.Get(), [&rt = Rt()] {
    if (MultiSceneLoader* loader = GlobalParam::multiSceneLoader(rt)) loader->StartScene();
  });
}

void QuestDialog::Update() {
  if (isDialog() || !mapButton) return;
  auto* buttonRect = mapButton->GetComponent<engine::RectTransform>();
  auto* dialogRect = GetComponent<engine::RectTransform>();
  if (!buttonRect || !dialogRect) return;
  dialogRect->SetAnchoredPosition(buttonRect->AnchoredPosition() + mapButton->questDialogOffset);

  if (!baseTransform || !arrowTransform) return;
  glm::vec2 d = baseTransform->AnchoredPosition() + mapButton->questDialogOffset;
  // A body exactly on the button gives no direction, and normalizing a zero vector would put NaN
  // into the angle.
  if (glm::length(d) <= 0) return;
  d = glm::normalize(d);
  // An arrow drawn pointing up then points from the body back at the button.
  constexpr float kRadToDeg = 57.29578f;
  // With the body straight above, d is (0, 1) and atan2(0, -1) gives 180 degrees, so the arrow
  // points down. With the body to the right, d is (1, 0) and the result is 90 degrees
  // counter-clockwise, so it points left.
  arrowTransform->GetTransform().SetLocalEulerAngles({0, 0, std::atan2(d.x, -d.y) * kRadToDeg});
}
