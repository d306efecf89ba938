#pragma once
// The stage table, keyed by stage, with the map pictures and the hand-over slot of the stage scene's
// controller.
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/Sprite.h"
#include "engine/core/Handle.h"
#include "game/data/CSVData.h"
#include "game/data/StageDataCell.h"
#include "game/data/StageDataTypes.h"

class StageController;

class StageData : public CSVData<StageDataTypes::StageType, StageDataCell>, public StageDataTypes {
 public:
  /// Map pictures of the stages, by StageType.
  std::vector<std::shared_ptr<engine::Sprite>> mapButtonArray;
  std::shared_ptr<engine::Sprite> mapPin;
  /// Positions of the stage pictures on the map, by StageType, in hundredths of a world unit.
  std::vector<glm::vec3> mapPosArray;
  /// The controller of the stage scene loaded last, until a play takes it.
  engine::Ref<StageController> loadedStageController;

  /// The first row, in table order, whose scene is exactly `str`; none when no row has it.
  std::shared_ptr<StageDataCell> GetCellFromName(const std::string& str) const;
  /// Plays finished on all stages together.
  int GetTotalPlayCount() const;
};
