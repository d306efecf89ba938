/*
 * Finds the stage table in a runtime, looks its rows up by scene name and adds up the play counts
 * they have saved.
 */
#include "game/data/StageData.h"

#include "engine/Saturating.h"
#include "engine/core/Runtime.h"
#include "game/core/GlobalParam.h"

StageData* GlobalParam::stageData(engine::Runtime& runtime) {
  return Lookup<StageData>(runtime, ObjectType::StageData);
}

std::shared_ptr<StageDataCell> StageData::GetCellFromName(const std::string& str) const {
  for (const auto& [type, row] : Rows())
    if (row->scene == str) return row;
  return nullptr;
}

int StageData::GetTotalPlayCount() const {
  int total = 0;
  // Saturates, as the sum of several large counts could overflow int.
  for (const auto& [type, row] : Rows()) total = engine::SaturatingAdd(total, row->playCount(Rt().Prefs()));
  return total;
}
