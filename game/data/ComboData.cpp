/*
 * Finds the combo table and works out a unit's points from its rarity's row: two to five pieces
 * have a column each, larger units are computed.
 */
#include "game/data/ComboData.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/core/GlobalParam.h"

ComboData* GlobalParam::comboData(engine::Runtime& runtime) {
  return Lookup<ComboData>(runtime, ObjectType::ComboData);
}

int ComboData::GetScore(SushiData::AppearRate appearRate, int combo) const {
  const ComboDataCell& row = GetData(appearRate);
  switch (combo) {
    case 2:
      return row.score2;
    case 3:
      return row.score3;
    case 4:
      return row.score4;
    case 5:
      return row.score5;
    default:
      break;
  }
  // From six pieces on, the points grow evenly: with score6 = 600 and more = 100, eight pieces
  // give 600 + 100 * 2 = 800.
  if (combo < 2) return 0;
  // Huge units saturate instead of wrapping round to a negative score.
  const std::int64_t points = std::int64_t{row.score6} + std::int64_t{row.more} * (combo - 6);
  return static_cast<int>(
      std::clamp<std::int64_t>(points, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
