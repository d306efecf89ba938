#pragma once
// One arrangement set of the layout library: hidden reference arrangements for units of 2, 3, 4 ...
// pieces (child i of the object is for i + 2 pieces), and the piece count from which a unit grows its
// piece instead of adding more.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

class LayoutSushiCell : public engine::Component {
 public:
  static constexpr int kDefaultBigModeCombo = 5;

  int changeBigModeCombo = kDefaultBigModeCombo;
  /// Per arrangement, its reference pieces in child order.
  std::vector<std::vector<engine::Ref<engine::SceneObject>>> dataPosition;
  /// Per arrangement, its reference plate.
  std::vector<engine::Ref<engine::SceneObject>> dataScale;

  void Start() override;
  /// Fills the reference lists from the arrangement children, once; the library calls it before it
  /// hides its object, since a hidden cell never starts.
  void ReadLayout();

  /// Puts the pieces and the plate of a unit of `num` pieces where the arrangement for `num` says.
  void CopyLayout(engine::SceneObject& obj, int num) const;
  /// Grows the pieces and the plate of a unit in big mode.
  void BigModeLayout(engine::SceneObject& obj, int num) const;
  /// The big-mode scale for `num` pieces: 1.5 at 5 and 6, then halfway closer to 2 with each piece.
  static float BigModeScale(int num);

 private:
  bool read_ = false;
};
