#pragma once
// The sushi factory of the data scene: makes a dressed sushi unit of a kind, and holds the templates of
// the join effects, the touch-error mark and the floating score and combo texts.
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <vector>

#include "engine/Sprite.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "game/data/SushiDataTypes.h"

class CreateSushiCell;

class CreateSushi : public engine::Component {
 public:
  /// Plate pictures by SushiData::DishType.
  std::vector<std::shared_ptr<engine::Sprite>> dishArray;
  engine::TemplateRef particleObj;
  engine::TemplateRef tamaObj;
  engine::TemplateRef bouObj;
  engine::TemplateRef smokeObj;
  engine::TemplateRef touchErrorObj;
  engine::TemplateRef scoreTemplate;
  engine::TemplateRef comboTemplate;
  /// The children's cells by the layout their object is named after.
  std::map<SushiDataTypes::LayoutType, engine::Ref<CreateSushiCell>> cellArray;

  void OnCreated() override;
  /// A new unit of `sushiType` at the world point (x, y, 0), named after the kind, without parent or play
  /// controller. Nothing in it is random. Throws std::out_of_range for a kind, layout, picture or plate
  /// that the data lacks.
  engine::SceneObject* GetRandomSushiObject(SushiDataTypes::SushiType sushiType, glm::vec2 tapPoint);
};
