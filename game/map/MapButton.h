#pragma once
// One button of the map: bound to its stage row, open or locked by the quest that unlocks the stage, and
// the start of loading its stage (or, for a button of another screen, that screen) when chosen.
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Image;
class RichTextLabel;
}  // namespace engine

class MainMap;
class QuestDataCell;
class QuestDialog;
class StageDataCell;

class MapButton : public engine::Component {
 public:
  // Parameters of the stage button's graph.
  static constexpr const char* kTap = "Tap";
  static constexpr const char* kExistDialog = "ExistDialog";

  std::string stageName;           // a stage's scene, or another screen's scene
  glm::vec2 questDialogOffset{0};  // the quest dialog's place relative to the button, UI units
  engine::Ref<engine::RichTextLabel> textImage;
  engine::Ref<engine::Image> sushiImage;
  engine::Ref<engine::RichTextLabel> hiddenText;  // shown while the stage is locked
  engine::Ref<MainMap> mainMap;
  engine::Ref<QuestDialog> questDialog;
  std::shared_ptr<StageDataCell> stageCell;  // none for a button of another screen
  std::string mainName = "GameMain";

  /// The button starts a stage (with the loading screen), not another screen.
  bool IsLoading() const { return stageCell != nullptr; }
  /// The quest is played on this button's stage.
  bool IsQuestStage(const std::shared_ptr<QuestDataCell>& questCell) const;
  /// The player chose the button: every button off, its dialog to the front, "Tap" on its state machine.
  void MoveScene();
  /// No resume panel from now on; the button's scenes start loading in the background, held.
  void StartLoading();

  void Start() override;
};
