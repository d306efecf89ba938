/*
 * Builds a unit by following the table row of the requested kind: its layout picks a cell, which
 * supplies the template and the piece's picture, while the plate's picture comes from dishArray.
 * OnCreated must have filled cellArray from the children first. Missing data ends in an exception
 * rather than a half-dressed unit.
 */
#include "game/units/CreateSushi.h"

#include <stdexcept>

#include "engine/EnumReflect.h"
#include "engine/core/Runtime.h"
#include "game/core/GlobalParam.h"
#include "game/data/SushiData.h"
#include "game/units/CreateSushiCell.h"
#include "game/units/UnitSushi.h"

CreateSushi* GlobalParam::createSushi() { return Lookup<CreateSushi>(ObjectType::CreateSushi); }

void CreateSushi::OnCreated() {
  cellArray.clear();
  // Children not named after a layout are skipped. One that is, but has no cell component, still
  // gets an entry, an empty one.
  for (engine::SceneObject* child : Object().Children())
    if (auto layout = engine::Enum<SushiDataTypes::LayoutType>::Parse(child->name))
      cellArray[*layout] = child->GetComponent<CreateSushiCell>();
}

engine::SceneObject* CreateSushi::GetRandomSushiObject(SushiDataTypes::SushiType sushiType,
                                                       glm::vec2 tapPoint) {
  SushiData* table = GlobalParam::sushiData();
  if (!table) throw std::out_of_range("CreateSushi: no sushi table");
  std::shared_ptr<SushiDataCell> cell = table->Find(sushiType);
  if (!cell)
    throw std::out_of_range("CreateSushi: no sushi row for " +
                            std::string(engine::Enum<SushiDataTypes::SushiType>::Name(sushiType)));

  // A layout without any entry throws from at() itself; the test below catches an entry whose cell
  // or template is missing.
  CreateSushiCell* item = cellArray.at(cell->layout).Get();
  if (!item || !item->templateObj)
    throw std::out_of_range("CreateSushi: no unit template for the layout of " +
                            std::string(engine::Enum<SushiDataTypes::SushiType>::Name(sushiType)));
  // Both pictures are fetched before the unit is made, because at() throws on a bad index and
  // would otherwise leave an undressed unit in the scene.
  std::shared_ptr<engine::Sprite> picture = item->textureArray.at(static_cast<std::size_t>(cell->texture));
  std::shared_ptr<engine::Sprite> dish = dishArray.at(static_cast<std::size_t>(cell->dish));
  engine::SceneObject& obj = Rt().Instantiate(*item->templateObj);
  UnitSushi* unit = obj.GetComponent<UnitSushi>();
  ActionSushi* sushi = unit ? unit->sushiAct.Get() : nullptr;
  ActionPlate* plate = unit ? unit->plateAct.Get() : nullptr;
  // These parts can be checked only on the finished instance, so it is destroyed again before the
  // exception leaves.
  if (!sushi || !sushi->bodyRenderer || !plate || !plate->bodyRenderer) {
    Rt().Destroy(&obj);
    throw std::out_of_range("CreateSushi: the unit template " + item->templateObj->Name() +
                            " lacks its piece or plate");
  }
  unit->sushiCell = cell;
  sushi->bodyRenderer->sprite = std::move(picture);
  plate->bodyRenderer->sprite = std::move(dish);
  obj.name = std::string(engine::Enum<SushiDataTypes::SushiType>::Name(cell->type));
  obj.transform.SetPosition({tapPoint.x, tapPoint.y, 0});
  return &obj;
}
