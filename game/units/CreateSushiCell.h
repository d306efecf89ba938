#pragma once
// The factory's entry for one plate layout (its object is named after the layout): the unit template
// and the sushi pictures of that layout, indexed by the table's texture column.
#include <memory>
#include <vector>

#include "engine/Sprite.h"
#include "engine/core/Component.h"
#include "engine/core/Template.h"

class CreateSushiCell : public engine::Component {
 public:
  engine::TemplateRef templateObj;
  std::vector<std::shared_ptr<engine::Sprite>> textureArray;
};
