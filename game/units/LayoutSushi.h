#pragma once
// The layout library of the data scene: three arrangement sets, for Normal and Gunkan, Kappa, Goya.
// Its object hides itself, so that no reference arrangement is ever shown.
#include "engine/core/Component.h"
#include "game/data/SushiDataTypes.h"

class LayoutSushiCell;

class LayoutSushi : public engine::Component {
 public:
  void Start() override;
  /// The arrangement set of a layout; none when the library lacks that child.
  LayoutSushiCell* GetLayoutObject(SushiDataTypes::LayoutType layoutType) const;
};
