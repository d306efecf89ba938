#pragma once
// The pop-up with the points of one join: it floats over the joined unit, flies to the score label, and
// adds its points to the play's score when its flight ends.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"
#include "game/play/TextBase.h"
#include "game/presentation/CommonAnimMove.h"

class ControlSequence;
class UnitSushi;

class TextAddScore : public TextBase {
 public:
  static constexpr const char* kTargetX = CommonAnimMove::kTargetPX;
  static constexpr const char* kTargetY = CommonAnimMove::kTargetPY;
  static constexpr float kHeightOverUnit = 2;
  /// Pop-ups whose points lie nearer than this across (world units) stack rather than cover each other.
  static constexpr float kStackReach = 3;

  /// How far above `place` (world) a pop-up must stand so that it covers none of the older pop-ups that
  /// still stand by their units beside it: each stays readable in a long chain of quick joins, also while
  /// the units of the two belts pass each other.
  static float StackLift(const engine::SceneObject& popup, glm::vec2 place);
  /// A pop-up standing by its unit: its height, and the height of one line of its label (world units).
  struct Standing {
    float y = 0, height = 0;
  };
  /// The lift of a pop-up that follows its unit to `place`, from the lift it had. `scratch` is the
  /// caller's buffer, kept so that following every frame takes nothing from the heap.
  static float FollowLift(const engine::SceneObject& popup, glm::vec2 place, float lift,
                          std::vector<Standing>& scratch);

  engine::Ref<UnitSushi> unitSushi;
  engine::Ref<engine::RectTransform> rectTransform;
  /// Whether the pop-up still follows its unit (its animation clears this before the flight).
  bool useSushiPos = true;
  int add = 0;

  void AttachUnit(UnitSushi* us, int add);
  /// Adds the points to the play's score and lets the score label count up.
  void AddScore();

  void Update() override;

 private:
  void Follow();
  // Taken at the join, so that the points still arrive when the unit has left before the flight ends.
  engine::Ref<ControlSequence> _controlSequence;
  float lift_ = 0;  // world units above the usual place
  std::vector<Standing> standing_;
};
