/*
 * Starts a play and governs its menus and pauses. Start takes over the waiting stage scene and the
 * quest chosen on the map, then wires the reward ad's callbacks to the state machine. The back
 * key, the pause button's state and the app's return from the background all end in ShowMenu or
 * HideMenu, which keep the open menu and the time scale in step. Code that opens or closes a menu
 * should therefore go through them and not switch the menu objects directly.
 */
#include "game/play/ControlSequence.h"

#include "engine/Camera.h"
#include "engine/anim/StateMachine.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/ads/FolderReward.h"
#include "game/core/GlobalParam.h"
#include "game/core/SettingsMenu.h"
#include "game/core/StageController.h"
#include "game/core/UtilEnum.h"
#include "game/data/QuestData.h"
#include "game/data/StageData.h"
#include "game/lanes/LaneFolder.h"
#include "game/lanes/LaneNext.h"
#include "game/play/MenuManager.h"
#include "game/play/TextBase.h"

namespace {

TextBase* TextAt(const std::vector<engine::Ref<TextBase>>& texts, ControlSequence::TextType type) {
  const auto index = static_cast<std::size_t>(type);
  // The list is indexed by TextType, so a list of three entries has no ScoreTitle and gives null;
  // callers have to check the result.
  return index < texts.size() ? texts[index].Get() : nullptr;
}

}  // namespace

TextBase* ControlSequence::scoreText() const { return TextAt(textArray, TextType::Score); }
TextBase* ControlSequence::timeText() const { return TextAt(textArray, TextType::Time); }
TextBase* ControlSequence::questText() const { return TextAt(textArray, TextType::Quest); }
TextBase* ControlSequence::scoreTitleText() const { return TextAt(textArray, TextType::ScoreTitle); }

engine::StateMachine* ControlSequence::Machine() const { return GetComponent<engine::StateMachine>(); }

// Tied to the pause button's enabled state, so switching that button off also blocks the back
// key's pause and the menu on returning to the app.
bool ControlSequence::PauseAllowed() const { return pauseButton && pauseButton->Enabled(); }

bool ControlSequence::IsMenuActive(MenuType menuType) const {
  auto index = static_cast<std::size_t>(menuType);
  MenuManager* menu = index < menuArray.size() ? menuArray[index].Get() : nullptr;
  return menu && menu->Object().ActiveSelf();
}

void ControlSequence::OnCreated() {
  Rt().time.targetFrameRate = 60;
  GlobalParam::CheckLoadDataScene();
}

bool ControlSequence::AdoptStage() {
  StageData* stageData = GlobalParam::stageData();
  StageController* stage = stageData ? stageData->loadedStageController.Get() : nullptr;
  if (stage) {
    engine::SceneObject& stageObject = stage->Object();
    // The canvas gets its camera before the object is activated, so it never becomes active in the
    // play without one.
    if (auto* canvas = stageObject.GetComponent<engine::Canvas>())
      canvas->worldCamera = engine::Camera::Main();
    stageObject.SetActive(true);
    engine::Runtime& rt = Rt();
    // Moving the object makes it part of the active scene, so from here on it shares that scene's
    // lifetime.
    if (engine::Scene* active = rt.scenes.ActiveScene()) rt.scenes.MoveObjectToScene(stageObject, *active);
    // The old row is replaced only when the table has one for this stage, so a failed lookup does
    // not clear stageCell.
    if (std::shared_ptr<StageDataCell> row = stageData->Find(stage->stageType)) stageCell = std::move(row);
  }
  if (laneFolder) laneFolder->stageCell = stageCell;
  return stage && stageCell;
}

void ControlSequence::Start() {
  AdoptStage();

  if (QuestData* questData = GlobalParam::questData()) {
    questCell = questData->currentQuest;
    // Cleared once taken, so a later play started without a quest dialog does not inherit this
    // quest.
    questData->currentQuest.reset();
  }

  if (rewardFolder) {
    // The callbacks may run after this object is gone, so they hold a checked reference instead of
    // a raw pointer, and each one does nothing once it is empty.
    engine::Ref<ControlSequence> self(this);
    auto machine = [self]() -> engine::StateMachine* { return self ? self->Machine() : nullptr; };
    rewardFolder->SetFunc(
        [self, machine] {
          if (!self) return;
          if (self->loadingObj) self->loadingObj->SetActive(true);
          if (auto* m = machine()) m->SetBool("RewardSuccess", false);
        },
        [self] {
          if (self && self->loadingObj) self->loadingObj->SetActive(false);
        },
        [machine] {
          if (auto* m = machine()) m->SetBool("RewardSuccess", true);
        },
        [machine] {
          if (auto* m = machine()) m->SetBool("RewardSuccess", false);
        },
        [machine] {
          if (auto* m = machine()) m->SetTrigger("Exit");
        });
  }
}

void ControlSequence::Update() {
  if (!Rt().Service<engine::Input>().GetKeyUp(engine::KeyCode::Escape)) return;
  if (SettingsMenu::TakesBackKey(Rt())) return;  // the open settings panel steps back first
  if (PauseAllowed()) {
    // An open menu is closed first; pause is pressed only when there was nothing to close.
    if (!HideMenu()) pauseButton->onClick.Invoke();
  } else if (IsMenuActive(MenuType::Reward)) {
    // Indexing directly is fine here because IsMenuActive has already checked the range and the
    // entry.
    menuArray[static_cast<std::size_t>(MenuType::Reward)]->Cancel();
  }
}

void ControlSequence::OnApplicationPause(bool pauseStatus) {
  // Requires a real change from paused to running: a call with false that follows another false
  // opens nothing.
  if (!pauseStatus && laneFolder && laneFolder->laneNext && PauseAllowed() && prePauseStatus)
    ShowMenu(MenuType::Resume, true);
  prePauseStatus = pauseStatus;
}

void ControlSequence::StartPlayable() {
  if (laneFolder) laneFolder->StartPlayable();
}

void ControlSequence::ShowPauseMenu(bool flag) {
  if (PauseAllowed()) ShowMenu(MenuType::Pause, flag);
}

void ControlSequence::CancelResume() { ShowMenu(MenuType::Resume, false); }

void ControlSequence::ShowMenu(MenuType menuType, bool flag) {
  auto menuAt = [this](MenuType type) -> MenuManager* {
    auto index = static_cast<std::size_t>(type);
    return index < menuArray.size() ? menuArray[index].Get() : nullptr;
  };
  MenuManager* resume = menuAt(MenuType::Resume);
  const bool resumeWithBanner = resume && resume->IsAdsLoadDone();
  if (flag) {
    for (std::size_t i = 0; i < menuArray.size(); ++i) {
      MenuManager* menu = menuArray[i].Get();
      if (!menu || !menu->Object().ActiveSelf()) continue;
      // The resume menu with its banner takes the place of an open pause menu.
      if (menuType == MenuType::Resume && i == static_cast<std::size_t>(MenuType::Pause) &&
          resumeWithBanner) {
        menu->Object().SetActive(false);
        continue;
      }
      // Some other menu, or the same one, is already open; it stays and time remains stopped.
      return;
    }
    // Returning to the app with no menu open and no banner loaded therefore opens Pause, not
    // Resume.
    if (menuType == MenuType::Resume && !resumeWithBanner) menuType = MenuType::Pause;
  }
  if (MenuManager* menu = menuAt(menuType)) menu->Object().SetActive(flag);
  // Closing sets the scale to 1 outright and does not restore an earlier value.
  Rt().time.timeScale = flag ? 0.0f : 1.0f;
  if (flag && laneFolder && laneFolder->laneNext) laneFolder->laneNext->SetTapPoint(glm::vec3(0), false);
}

bool ControlSequence::HideMenu() {
  bool closed = false;
  for (int i = 0; i < UtilEnum::GetMax<MenuType>(); ++i) {
    auto type = static_cast<MenuType>(i);
    if (!IsMenuActive(type)) continue;
    // Closing through ShowMenu also sets time running again.
    ShowMenu(type, false);
    closed = true;
  }
  return closed;
}

void ControlSequence::ReturnToTitle() {
  if (auto* m = Machine()) m->SetTrigger("PauseToExit");
  // Leaving from an open menu would otherwise carry its time scale of 0 into the exit and the map.
  Rt().time.timeScale = 1;
}

void ControlSequence::HideAll() {
  if (hideAllObj) hideAllObj->SetActive(true);
}
