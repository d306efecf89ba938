#pragma once
// The points of a finished unit of one rarity, by its number of pieces.
#include <string>

#include "game/data/CSVDataCell.h"
#include "game/data/SushiData.h"

class ComboDataCell : public CSVDataCell<SushiData::AppearRate> {
 public:
  using AppearRate = SushiData::AppearRate;

  int id = 0;
  AppearRate type = AppearRate::None;
  int score2 = 0;
  int score3 = 0;
  int score4 = 0;
  int score5 = 0;
  int score6 = 0;
  /// Added for each piece beyond six.
  int more = 0;

  void ReadString(const std::string& line) override;
  AppearRate GetKey() const override { return type; }
};
