#pragma once
// The combo score table, keyed by rarity.
#include "game/data/CSVData.h"
#include "game/data/ComboDataCell.h"
#include "game/data/SushiData.h"

class ComboData : public CSVData<SushiData::AppearRate, ComboDataCell> {
 public:
  /// Base points of a unit of `combo` pieces of a kind of rarity `appearRate`: 0 below two pieces.
  /// Throws std::out_of_range when the rarity has no row, whatever `combo` is.
  int GetScore(SushiData::AppearRate appearRate, int combo) const;
};
