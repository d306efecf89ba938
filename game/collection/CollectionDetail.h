#pragma once
// The collection's detail view of an owned sushi: its name broken into lines, its description and a large
// picture over a flash. Inactive until shown; its close control hides it again.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

class SushiDataCell;
class TextBase;
class UnitSushi;

class CollectionDetail : public engine::Component {
 public:
  engine::Ref<TextBase> textTitle;
  engine::Ref<TextBase> textDescription;
  /// Where the sushi object goes.
  engine::Ref<engine::RectTransform> adjustTransform;
  /// Its material takes the screen's aspect as "_Aspect".
  engine::Ref<engine::Image> flashImage;
  engine::Ref<UnitSushi> unitSushi;

  void Start() override;
  void Show(const SushiDataCell& sushiCell);
  void Hidden();
};
