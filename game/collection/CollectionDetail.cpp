/*
 * Opens and closes the close-up of one sushi. Show activates the view, fills the texts and puts a
 * newly created sushi in place of the previous one; Hidden deactivates the view and destroys that
 * sushi. The unitSushi reference is how both find the object to remove.
 */
#include "game/collection/CollectionDetail.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ExtensionGamoeObject.h"
#include "game/core/GlobalParam.h"
#include "game/data/SushiDataCell.h"
#include "game/play/TextBase.h"
#include "game/units/CreateSushi.h"
#include "game/units/UnitSushi.h"

void CollectionDetail::Start() {
  const engine::Screen& screen = Rt().screen;
  // The height check avoids a division by zero. A 1080 by 1920 screen gives 0.5625, set once at
  // start.
  if (engine::Image* flash = flashImage.Get(); flash && screen.height > 0)
    flash->InstanceMaterial().SetFloat("_Aspect",
                                       static_cast<float>(screen.width) / static_cast<float>(screen.height));
}

void CollectionDetail::Show(const SushiDataCell& sushiCell) {
  Object().SetActive(true);
  if (TextBase* title = textTitle.Get()) title->text(sushiCell.name_jp_r);
  if (TextBase* description = textDescription.Get()) description->text(sushiCell.description);
  // A second tap before the view was closed shows the new sushi only.
  if (UnitSushi* old = unitSushi.Get()) Rt().Destroy(&old->Object());
  unitSushi.Reset();
  CreateSushi* factory = GlobalParam::createSushi();
  // The texts are already filled, so without a factory the view opens with words only.
  if (!factory) return;
  engine::SceneObject* obj = factory->GetRandomSushiObject(sushiCell.type, glm::vec2(0));
  if (!obj) return;
  UnitSushi* unit = obj->GetComponent<UnitSushi>();
  unitSushi = unit;
  if (unit) unit->ShowCollection();
  obj->SetParent(adjustTransform ? &adjustTransform->Object() : &Object(), false);
  // Position and scale are set after the parent, so they count relative to it.
  obj->transform.SetLocalPosition(glm::vec3(0));
  obj->transform.SetLocalScale(glm::vec3(1.4f));
  ExtensionGamoeObject::ChangeAllLayerName(*obj, "UI");
  ExtensionGamoeObject::ChangeAllSortingOrder(*obj, 3000);
}

void CollectionDetail::Hidden() {
  Object().SetActive(false);
  if (UnitSushi* unit = unitSushi.Get()) Rt().Destroy(&unit->Object());
  unitSushi.Reset();
}
