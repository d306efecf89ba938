#pragma once
// A sushi unit: one plate with one or more pieces of one kind. The next lane drags it with points; a
// conveyor unit collects the units dropped on it and merges them in its state machine's joint state.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/Camera.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "game/data/StageDataTypes.h"
#include "game/data/SushiDataCell.h"
#include "game/units/ActionPlate.h"
#include "game/units/ActionSushi.h"
#include "game/units/CharaBase.h"

class ControlSequence;
class CreateSushi;
class TextCombo;

class UnitSushi : public CharaBase {
 public:
  static constexpr const char* kJointParameter = "Joint";
  static constexpr const char* kCompleteTrigger = "Complete";

  engine::Ref<ActionSushi> sushiAct;
  engine::Ref<ActionPlate> plateAct;
  std::shared_ptr<SushiDataCell> sushiCell;
  engine::Ref<ControlSequence> controlSequence;
  /// Place along the next lane's arc; also the depth while dragged.
  float nextLength = 0;
  int orgSortingOrder = 100;
  /// Pieces joined into this unit (not the play's chain).
  int combo = 1;
  StageDataTypes::AppearRate appearRate = StageDataTypes::AppearRate::None;
  glm::vec2 particleCenetrOffset{0};
  glm::vec2 bodySize{0};
  glm::vec2 bodyCenterOffset{0};
  glm::vec2 bodyHoldOffset{0};
  glm::vec2 tapOffset{0};
  engine::Ref<engine::Camera> useCamera;
  bool doneEffectStart = false;
  int soundIndex = -1;
  /// Units dropped on this one and waiting to be merged, oldest first.
  std::vector<engine::Ref<engine::SceneObject>> jointObj;
  engine::Ref<TextCombo> textCombo;
  engine::Ref<engine::SceneObject> errorObj;

  void Start() override;
  void Update() override;
  void OnDestroyed() override;
  void TapAction(glm::vec2 tapPoint) override;
  void DragAction(glm::vec2 tapPoint) override;
  void TapEndAction(glm::vec2 tapPoint) override;

  void AddJointObj(engine::SceneObject* obj);
  /// Takes the oldest queued unit off the queue; none if it has gone meanwhile.
  engine::SceneObject* GetJointTarget();
  /// A wrong drop: the play's chain breaks and the unit shows a fresh error mark.
  void AddErrorObj();
  /// Points of a join at the current piece count and the play's current chain.
  int GetAddScore() const;
  void CreateScore(int n);
  void CreateCombo();
  /// Sends every child flying into the play's remove folder; the unit's own object stays.
  void DisappearAllObject();
  void CalcCenetrOffset();
  /// Readies a unit for display outside play: no shadow, no plate.
  void ShowCollection();
  void SetCreateSushiAndParentAndCamera(CreateSushi* ct);
  int GetSoundIndex() const { return soundIndex; }

 private:
  void CalcGrapPoint(glm::vec2 tapPoint, bool isEnd);
  void DispAppearParticle();
};
