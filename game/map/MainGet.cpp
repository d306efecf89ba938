/*
 * Presents the reward of the play's quest: a newly gained unit or a newly opened stage, with a
 * message and a voice. Start finds the quest through the "Sequence" object and picks ShowStage or
 * ShowSushi by its type. Both build world objects and pass them through SetMisc, which brings them
 * under the UI layer, before setting their final positions.
 */
#include "game/map/MainGet.h"

#include <cstddef>
#include <string>

#include "engine/SpriteRenderer.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/core/ExtensionGamoeObject.h"
#include "game/core/GlobalParam.h"
#include "game/data/QuestDataCell.h"
#include "game/data/StageData.h"
#include "game/data/SushiData.h"
#include "game/play/ControlSequence.h"
#include "game/play/TextBase.h"
#include "game/sound/ControlSound.h"
#include "game/units/CreateSushi.h"
#include "game/units/UnitSushi.h"

namespace {

void SetMessage(const engine::Ref<TextBase>& label, const std::string& text) {
  if (label) label->text(text);
}

}  // namespace

// The shared data is requested here because Start and the show methods read it through
// GlobalParam.
void MainGet::OnCreated() { GlobalParam::CheckLoadDataScene(Rt()); }

void MainGet::Start() {
  engine::SceneObject* sequenceObject = Rt().Find("Sequence");
  ControlSequence* sequence = sequenceObject ? sequenceObject->GetComponent<ControlSequence>() : nullptr;
  QuestDataCell* quest = sequence ? sequence->questCell.get() : nullptr;
  // Without a quest nothing is shown and no voice plays; a quest of another type still gets the
  // voice and the flash setup.
  if (!quest) return;
  if (quest->type == QuestDataCell::QuestType::Stage)
    ShowStage(quest->get_stage);
  else if (quest->type == QuestDataCell::QuestType::Menu)
    ShowSushi(quest->get_sushi);
  if (ControlSound* sound = GlobalParam::controlSound(Rt())) sound->Play(ControlSound::VoiceType::V32p1);
  // Both sides are cast before dividing, since whole-number division would turn 1080 / 1920 into 0
  // instead of 0.5625.
  if (flashImage)
    flashImage->InstanceMaterial().SetFloat(
        "_Aspect", static_cast<float>(Rt().screen.width) / static_cast<float>(Rt().screen.height));
}

void MainGet::SetMisc(engine::SceneObject& obj, float scale) {
  // The factor multiplies the object's own scale, so a unit made at 0.8 and shown with 1.5 ends at
  // 1.2.
  obj.transform.SetLocalScale(obj.transform.LocalScale() * scale);
  obj.SetParent(mainTransform.Get());
  ExtensionGamoeObject::ChangeAllLayerName(obj, "UI");
  ExtensionGamoeObject::ChangeAllSortingOrder(obj, 3000);
}

void MainGet::ShowSushi(SushiDataTypes::SushiType sushiType) {
  CreateSushi* factory = GlobalParam::createSushi(Rt());
  SushiData* sushiData = GlobalParam::sushiData(Rt());
  if (!factory || !sushiData) return;
  engine::SceneObject* unit = factory->GetRandomSushiObject(sushiType, glm::vec2(0));
  if (!unit) return;
  if (auto* us = unit->GetComponent<UnitSushi>()) us->ShowCollection();
  SetMisc(*unit, 1.5f);
  unit->transform.SetPosition(glm::vec3(0, -0.5f, 0));

  const SushiDataCell& cell = sushiData->GetData(sushiType);
  // A name with two or more entries in name_jp_v gets a line break after its particle; a shorter
  // one stays on one line.
  SetMessage(messageText,
             cell.name_jp + "が" + (cell.name_jp_v.size() >= 2 ? "\n" : "") + "なかまになった！");
  if (sushiType == SushiDataTypes::SushiType::Maguro && oshushiObj) oshushiObj->SetActive(false);
}

void MainGet::ShowStage(StageDataTypes::StageType stageType) {
  StageData* stageData = GlobalParam::stageData(Rt());
  if (!stageData) return;
  const auto index = static_cast<std::size_t>(stageType);
  engine::Runtime& rt = Rt();

  engine::SceneObject& pin = rt.CreateObject("MapButton");
  pin.AddComponent<engine::SpriteRenderer>().sprite = stageData->mapPin;
  engine::SceneObject& image = rt.CreateObject("Image");
  if (index < stageData->mapButtonArray.size())
    image.AddComponent<engine::SpriteRenderer>().sprite = stageData->mapButtonArray[index];
  // The image joins the pin before SetMisc, so that the layer and sorting changes reach both.
  image.SetParent(&pin);

  SetMisc(pin, 1);
  // SetMisc has put the whole pin at 3000, so the image is raised afterwards to be drawn over it.
  ExtensionGamoeObject::ChangeAllSortingOrder(image, 3100);
  image.transform.SetLocalScale(glm::vec3(0.8f));
  // A stage beyond the position table uses the pin's centre. Table positions are scaled down a
  // hundredfold: (120, -40) becomes (1.2, -0.4).
  const glm::vec3 mapPos =
      index < stageData->mapPosArray.size() ? stageData->mapPosArray[index] : glm::vec3(0);
  image.transform.SetLocalPosition(mapPos * 0.01f);
  pin.transform.SetPosition(glm::vec3(0, 0.4f, 0));

  // The row is checked before it is read; without one the pin appears and the message keeps its
  // earlier text.
  if (stageData->HasData(stageType))
    SetMessage(messageText, stageData->GetData(stageType).name_jp + "ステージで\nあそべるようになった！");
}
