#pragma once
// One stage: its scene, music, kinds of sushi, clock and lanes, and its saved play count and high score.
#include <string>

#include "engine/EnumReflect.h"
#include "engine/PrefStore.h"
#include "game/data/CSVDataCell.h"
#include "game/data/StageDataTypes.h"
#include "game/data/SushiData.h"
#include "game/sound/ControlSound.h"

class StageDataCell : public CSVDataCell<StageDataTypes::StageType> {
 public:
  using StageType = StageDataTypes::StageType;
  using SushiType = SushiData::SushiType;

  ENGINE_NESTED_ENUM(KeyType, PlayCount, HiScore)

  int id = 0;
  std::string scene;
  StageType type = StageType::Tsukiji;
  std::string name_jp;
  ControlSound::BGMType bgm = ControlSound::BGMType::None;
  SushiType normal1 = SushiType::Maguro;
  SushiType normal2 = SushiType::Maguro;
  SushiType rare1 = SushiType::Maguro;
  SushiType superrare1 = SushiType::Maguro;
  int game_time = 60;
  int event_time1 = 50;
  int event_time2 = 40;
  int event_time3 = 20;
  int ex_game_time = 10;
  int lane_rotate1 = 0;
  int lane_rotate2 = 0;
  float lane_speed1 = 2;
  float lane_speed2 = 2;
  float lane_height1 = 0.6f;
  float lane_height2 = 0.3f;

  void ReadString(const std::string& line) override;
  StageType GetKey() const override { return type; }

  /// The preference key of one of the row's records: the member name, then `id` ("PlayCount1").
  std::string GetPlayerPrefKey(KeyType keyType) const;
  /// Plays finished on this stage.
  int playCount(const engine::PrefStore& prefs) const;
  /// Records a finished play: the play count always grows, the high score when `score` beats it.
  /// True when it did.
  bool UpdateHiScore(engine::PrefStore& prefs, int score);
};
