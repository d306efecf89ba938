#pragma once
// One kind of sushi: names, picture, plate, rarity and the vertical form of its Japanese name.
#include <string>
#include <vector>

#include "game/data/CSVDataCell.h"
#include "game/data/SushiDataTypes.h"

class SushiDataCell : public CSVDataCell<SushiDataTypes::SushiType> {
 public:
  using SushiType = SushiDataTypes::SushiType;
  using LayoutType = SushiDataTypes::LayoutType;
  using DishType = SushiDataTypes::DishType;
  using AppearRate = SushiDataTypes::AppearRate;

  int id = 0;
  SushiType type = SushiType::Maguro;
  std::string name_jp;
  /// The name broken into lines with line feeds.
  std::string name_jp_r;
  /// One rich-text column per line of name_jp_r, one character per line, for vertical labels.
  std::vector<std::string> name_jp_v;
  std::string name_en;
  LayoutType layout = LayoutType::Normal;
  int texture = 0;
  int menu = 0;
  DishType dish = DishType::GoldPoint;
  AppearRate appear_rate = AppearRate::None;
  int score = 0;
  std::string description;

  void ReadString(const std::string& line) override;
  SushiType GetKey() const override { return type; }

 private:
  static std::vector<std::string> MakeVerticalName(const std::string& lines);
  static std::string MakeVerticalLine(const std::string& line);
};
