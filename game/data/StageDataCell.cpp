/*
 * Parses one stage row by column position and keeps that stage's play count and high score in the
 * preference store. Both records go through GetPlayerPrefKey, so reading and writing agree on the
 * key.
 */
#include "game/data/StageDataCell.h"

#include "engine/Saturating.h"

void StageDataCell::ReadString(const std::string& line) {
  std::vector<std::string> cells = Split(line);
  RequireCells(cells, 20);
  id = GetIntType(cells[0]);
  scene = cells[1];
  type = GetType<StageType>(cells[2]);
  name_jp = cells[3];
  bgm = GetType<ControlSound::BGMType>(cells[4]);
  normal1 = GetType<SushiType>(cells[5]);
  normal2 = GetType<SushiType>(cells[6]);
  rare1 = GetType<SushiType>(cells[7]);
  superrare1 = GetType<SushiType>(cells[8]);
  game_time = GetIntType(cells[9]);
  event_time1 = GetIntType(cells[10]);
  event_time2 = GetIntType(cells[11]);
  event_time3 = GetIntType(cells[12]);
  ex_game_time = GetIntType(cells[13]);
  lane_rotate1 = GetIntType(cells[14]);
  lane_rotate2 = GetIntType(cells[15]);
  lane_speed1 = GetFloatType(cells[16]);
  lane_speed2 = GetFloatType(cells[17]);
  lane_height1 = GetFloatType(cells[18]);
  lane_height2 = GetFloatType(cells[19]);
}

std::string StageDataCell::GetPlayerPrefKey(KeyType keyType) const {
  // The key uses the `id` column, not the stage type, and the enumerator's spelling. Renumbering a
  // row or renaming a KeyType member therefore cuts it off from records already saved, and rows
  // with the same id would share them.
  return std::string(engine::Enum<KeyType>::Name(keyType)) + std::to_string(id);
}

int StageDataCell::playCount(const engine::PrefStore& prefs) const {
  return engine::SaturatingCast<int>(prefs.GetInt(GetPlayerPrefKey(KeyType::PlayCount)));
}

bool StageDataCell::UpdateHiScore(engine::PrefStore& prefs, int score) {
  const std::string hiKey = GetPlayerPrefKey(KeyType::HiScore);
  // Compared before the store is written; equalling the old high score is not a new best.
  const bool best = prefs.GetInt(hiKey) < score;
  if (best) prefs.SetInt(hiKey, score);
  const std::string countKey = GetPlayerPrefKey(KeyType::PlayCount);
  // Counted in 64 bits and held at the maximum instead of wrapping; playCount then narrows it to
  // int.
  prefs.SetInt(countKey, engine::SaturatingAdd<std::int64_t>(prefs.GetInt(countKey), 1));
  return best;
}
