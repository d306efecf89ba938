#pragma once
// The play controller on the "Sequence" object: the record of the play's shared objects that lanes, units,
// play states, ads and the unlock presentation reach, and the play's start-up, menus and pause.
#include <memory>
#include <vector>

#include "engine/EnumReflect.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"

namespace engine {
class AsyncLoad;
class Button;
class RectTransform;
class SceneObject;
class StateMachine;
}  // namespace engine

class FolderControl;
class FolderInterstitial;
class FolderReward;
class LaneFolder;
class MenuManager;
class MyInput;
class MyScore;
class QuestDataCell;
class StageDataCell;
class TextBase;

class ControlSequence : public engine::Component {
 public:
  ENGINE_NESTED_ENUM(MenuType, Pause, Reward, Resume)
  ENGINE_NESTED_ENUM(TextType, Score, Time, Quest, ScoreTitle)

  engine::Ref<MyScore> score;
  engine::Ref<MyInput> input;
  engine::Ref<LaneFolder> laneFolder;
  engine::Ref<FolderControl> removeFolder;
  engine::Ref<FolderReward> rewardFolder;
  engine::Ref<FolderInterstitial> interstitialFolder;
  engine::Ref<engine::RectTransform> canvasFolder;
  engine::Ref<engine::RectTransform> canvasMiscFolder;
  engine::Ref<engine::RectTransform> canvasMessageFolder;
  std::vector<engine::Ref<MenuManager>> menuArray;
  engine::TemplateRef messageTemplate;
  std::vector<engine::Ref<TextBase>> textArray;
  engine::Ref<engine::StateMachine> feverLightAnimator;
  engine::Ref<engine::Button> pauseButton;
  engine::Ref<engine::SceneObject> hideAllObj;
  engine::Ref<engine::SceneObject> loadingObj;
  std::shared_ptr<StageDataCell> stageCell;
  std::shared_ptr<QuestDataCell> questCell;
  bool prePauseStatus = false;

  /// The map's load held back behind an interstitial; the exit releases it instead of loading the map again.
  std::shared_ptr<engine::AsyncLoad> heldMapLoad;

  TextBase* scoreText() const;
  TextBase* timeText() const;
  TextBase* questText() const;
  TextBase* scoreTitleText() const;

  /// Takes the stage scene that waits for the play into the play's scene (its canvas drawn by the main
  /// camera) with its row of the stage table, which the lane container gets too. The start-up does it; doing
  /// it again changes nothing. False when no stage scene waits or the table has no row for it.
  bool AdoptStage();
  /// The lanes start the timed game.
  void StartPlayable();
  /// Opens or closes the pause menu, only while the current state allows pausing.
  void ShowPauseMenu(bool flag);
  void CancelResume();
  /// Opens (at most one menu at a time) or closes a menu; the time scale is 0 while one is open.
  void ShowMenu(MenuType menuType, bool flag);
  /// Closes every open menu; true when one was open.
  bool HideMenu();
  /// Abandons the play: the state machine leaves for the map.
  void ReturnToTitle();
  /// Covers the play screen.
  void HideAll();

  void OnCreated() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool pauseStatus) override;

 private:
  engine::StateMachine* Machine() const;
  bool PauseAllowed() const;
  bool IsMenuActive(MenuType menuType) const;
};
