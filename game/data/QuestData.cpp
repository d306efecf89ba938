#include "game/data/QuestData.h"

#include "game/core/GlobalParam.h"

QuestData* GlobalParam::questData() { return Lookup<QuestData>(ObjectType::QuestData); }

std::shared_ptr<QuestDataCell> QuestData::GetNextQuest() const {
  for (const auto& [id, quest] : Rows())
    if (!quest->isComplete()) return quest;
  return nullptr;
}

std::shared_ptr<QuestDataCell> QuestData::GetQuest(SushiData::SushiType sushiType) const {
  for (const auto& [id, quest] : Rows())
    if (quest->type == QuestType::Menu && quest->get_sushi == sushiType) return quest;
  return nullptr;
}

std::shared_ptr<QuestDataCell> QuestData::GetQuest(StageData::StageType stageType) const {
  for (const auto& [id, quest] : Rows())
    if (quest->type == QuestType::Stage && quest->get_stage == stageType) return quest;
  return nullptr;
}

void QuestData::ClearAll() {
  for (const auto& [id, quest] : Rows()) quest->CheckComplete(quest->score);
}

int QuestData::GetClearNumber() const {
  int count = 0;
  for (const auto& [id, quest] : Rows())
    if (quest->isComplete()) ++count;
  return count;
}
