#pragma once
// The quest table, keyed by id, in the order of progression, and the quest carried from the map to the play.
#include <memory>

#include "game/data/CSVData.h"
#include "game/data/QuestDataCell.h"
#include "game/data/QuestDataTypes.h"
#include "game/data/StageData.h"
#include "game/data/SushiData.h"

class QuestData : public CSVData<int, QuestDataCell>, public QuestDataTypes {
 public:
  /// The quest chosen on the map for the next play; the play takes it and clears it.
  std::shared_ptr<QuestDataCell> currentQuest;

  /// The first quest in table order that is not complete; none when all are.
  std::shared_ptr<QuestDataCell> GetNextQuest() const;
  /// The first Menu quest granting `sushiType`; none when no quest grants it (the kind is owned from the
  /// start).
  std::shared_ptr<QuestDataCell> GetQuest(SushiData::SushiType sushiType) const;
  /// The first Stage quest unlocking `stageType`; none when no quest does (the stage is open from the start).
  std::shared_ptr<QuestDataCell> GetQuest(StageData::StageType stageType) const;
  /// Completes every quest with its own target score.
  void ClearAll();
  int GetClearNumber() const;
};
