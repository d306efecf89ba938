#pragma once
// One entry of the collection's list: a board end, a sushi or a native ad, with its width on the board.
#include <memory>

#include "engine/EnumReflect.h"
#include "engine/ads/NativeAd.h"
#include "game/data/SushiDataTypes.h"

class CollectionCell;

class CollectionData {
 public:
  ENGINE_NESTED_ENUM(CellType, Top, Data, Bottom, Ads)

  CellType cellType = CellType::Data;
  SushiDataTypes::SushiType sushiType = SushiDataTypes::SushiType::Maguro;
  std::shared_ptr<engine::NativeAd> adData;
  /// The pixel width of the background sprite the cell template uses for this type.
  float width = 0;

  /// A `Top` or `Bottom` entry.
  CollectionData(CellType cellType, const CollectionCell& cellTemplate);
  /// A `Data` entry.
  CollectionData(SushiDataTypes::SushiType sushiType, const CollectionCell& cellTemplate);
  /// An `Ads` entry; the ad may be absent.
  CollectionData(std::shared_ptr<engine::NativeAd> adData, const CollectionCell& cellTemplate);

 private:
  void Measure(const CollectionCell& cellTemplate);
};
