/*
 * Builds the entries of the collection's list and gives each its width at construction, taken from
 * the cell template, so a width is known before any panel shows the entry.
 */
#include "game/collection/CollectionData.h"

#include "game/collection/CollectionCell.h"

CollectionData::CollectionData(CellType type, const CollectionCell& cellTemplate) : cellType(type) {
  Measure(cellTemplate);
}

CollectionData::CollectionData(SushiDataTypes::SushiType type, const CollectionCell& cellTemplate)
    : cellType(CellType::Data), sushiType(type) {
  Measure(cellTemplate);
}

CollectionData::CollectionData(std::shared_ptr<engine::NativeAd> ad, const CollectionCell& cellTemplate)
    : cellType(CellType::Ads), adData(std::move(ad)) {
  Measure(cellTemplate);
}

void CollectionData::Measure(const CollectionCell& cellTemplate) {
  // Reads cellType, which the constructors therefore set before calling this.
  const std::shared_ptr<engine::Sprite> sprite = cellTemplate.GetUseSprite(cellType);
  width = sprite ? sprite->region.width : 0;
}
