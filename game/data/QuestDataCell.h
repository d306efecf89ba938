#pragma once
// One quest: a target score on a stage that grants a kind of sushi or a stage, with its saved flag and texts.
#include <string>

#include "engine/PrefStore.h"
#include "game/data/CSVDataCell.h"
#include "game/data/QuestDataTypes.h"
#include "game/data/StageData.h"
#include "game/data/SushiData.h"

class QuestDataCell : public CSVDataCell<int> {
 public:
  using QuestType = QuestDataTypes::QuestType;
  using StageType = StageData::StageType;
  using SushiType = SushiData::SushiType;

  int id = 0;
  QuestType type = QuestType::Menu;
  /// The score a single play on `stage` must reach.
  int score = 0;
  StageType stage = StageType::Tsukiji;
  SushiType get_sushi = SushiType::Maguro;
  StageType get_stage = StageType::Tsukiji;

  void ReadString(const std::string& line) override;
  int GetKey() const override { return id; }

  /// The preference key of the completion flag: "Quest", then `id` ("Quest3").
  std::string GetSaveKey() const;
  /// The flag saved in `store` is non-zero.
  bool isComplete(const engine::PrefStore& store) const;
  /// Saves the quest in `store` as complete when `score` reaches the target; never clears it.
  void CheckComplete(engine::PrefStore& store, int score);

  // Texts in Japanese or English (MyDebug::IsJapanese at the moment of the call).
  std::string GetTitleText(bool jp) const;
  /// The target with thousands separators and "p"; in Japanese inside "スコア...以上で".
  std::string GetScoreText(bool jp) const;
  std::string GetDescriptionText(bool jp) const;
  std::string GetResultText(bool jp, const engine::PrefStore& store) const;
};
