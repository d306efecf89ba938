#pragma once
// The next quest's dialog on the map: while closed, a bubble that follows its stage button and points at
// it; open, the quest's title, target score and reward, from which the player starts the stage with the
// quest.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Button;
class RectTransform;
class StateMachine;
}  // namespace engine

class MapButton;
class QuestDataCell;
class TextBase;

class QuestDialog : public engine::Component {
 public:
  // Parameters of the dialog's graph.
  static constexpr const char* kDialog = "Dialog";
  static constexpr const char* kDecide = "Decide";

  engine::Ref<TextBase> textTitle;
  engine::Ref<TextBase> textScore;
  engine::Ref<TextBase> textDescription;
  engine::Ref<engine::RectTransform> baseTransform;   // the dialog's body
  engine::Ref<engine::RectTransform> arrowTransform;  // points from the body at the stage button
  engine::Ref<engine::Button> cancelButton;           // closes the open dialog; the back key presses it
  engine::Ref<MapButton> mapButton;
  std::shared_ptr<QuestDataCell> questCell;

  /// The dialog's state machine has "Dialog" set: the dialog is open.
  bool isDialog() const;
  void SetParentAndArrow(MapButton* mapButton, std::shared_ptr<QuestDataCell> questCell);
  /// The dialog's own click: starts the quest when open, else taps its stage button.
  void TapStateBase();
  void TapStateOfDialog();
  void TapStateOfIcon();
  /// Closes the dialog and enables the map's buttons again.
  void TapStateBackground();
  /// Loads the stage in the background, hands the quest to the next play and shows the loading screen.
  void StartDialogLoading();

  void Update() override;

 private:
  engine::StateMachine* Machine() const;
};
