/*
 * Answers quest questions by walking the rows in table order. Progress is read from the saved
 * flags on every call and never cached here, so a flag set by a play shows at once in the next
 * quest and the clear count.
 */
#include "game/data/QuestData.h"

#include "engine/core/Runtime.h"
#include "game/core/GlobalParam.h"

QuestData* GlobalParam::questData(engine::Runtime& runtime) {
  return Lookup<QuestData>(runtime, ObjectType::QuestData);
}

std::shared_ptr<QuestDataCell> QuestData::GetNextQuest() const {
  for (const auto& [id, quest] : Rows())
    if (!quest->isComplete(Rt().Prefs())) return quest;
  return nullptr;
}

std::shared_ptr<QuestDataCell> QuestData::GetQuest(SushiData::SushiType sushiType) const {
  for (const auto& [id, quest] : Rows())
    if (quest->type == QuestType::Menu && quest->get_sushi == sushiType) return quest;
  return nullptr;
}

// The quest type is tested first because every row fills both grant columns: a Menu quest also
// carries a `get_stage`, which must not match.
std::shared_ptr<QuestDataCell> QuestData::GetQuest(StageData::StageType stageType) const {
  for (const auto& [id, quest] : Rows())
    if (quest->type == QuestType::Stage && quest->get_stage == stageType) return quest;
  return nullptr;
}

void QuestData::ClearAll() {
  // A target always reaches itself, so this sets every flag through the same path as a real play.
  for (const auto& [id, quest] : Rows()) quest->CheckComplete(Rt().Prefs(), quest->score);
}

int QuestData::GetClearNumber() const {
  int count = 0;
  for (const auto& [id, quest] : Rows())
    if (quest->isComplete(Rt().Prefs())) ++count;
  return count;
}
