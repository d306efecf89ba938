#pragma once
// The common base of the play's lanes: the stage row, the kinds a lane deals, the play controller and the
// lane commands that the lane container passes on to every lane.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/data/SushiData.h"

class ControlSequence;
class StageDataCell;

class LaneBase : public engine::Component {
 public:
  std::shared_ptr<StageDataCell> stageCell;
  /// Kinds new sushi are drawn from; repeated entries weigh more.
  std::vector<SushiData::SushiType> sushiArray;
  engine::Ref<ControlSequence> controlSequence;
  /// Drawing order of the units a lane raises above the conveyors.
  int changeSortingOrder = 500;

  /// Takes the play controller from the object that holds the lane container.
  void Start() override;

  virtual void StartPlayable() {}
  virtual void AddMenuWithRate(SushiData::AppearRate /*appearRate*/) {}
  virtual void AddMenuEnd() {}
  virtual void SetAnimStop(bool /*flag*/) {}

  /// Sends the plate and pieces of every unit on the lane flying, then destroys every child of the lane.
  void GameOver();
};
