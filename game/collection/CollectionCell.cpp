/*
 * Refills a recycled panel from one list entry. SetData first drops what the earlier entry left
 * behind, then builds the content by cell type, and finally sets the background, the name columns
 * and the sushi's position. Since panels are reused, whatever one kind of entry sets must be reset
 * or overwritten before another kind is shown. Flowers are placed from a seed computed from the
 * entry, without disturbing the game's shared random sequence.
 */
#include "game/collection/CollectionCell.h"

#include "engine/ads/NativeAdClickTarget.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "game/collection/CollectionDetail.h"
#include "game/collection/CollectionManager.h"
#include "game/core/ExtensionGamoeObject.h"
#include "game/core/GlobalParam.h"
#include "game/data/QuestData.h"
#include "game/data/SushiData.h"
#include "game/sound/ControlSound.h"
#include "game/units/CreateSushi.h"
#include "game/units/UnitSushi.h"

namespace {

// Text lengths as the ad's seed counts them: in UTF-16 code units.
int Utf16Length(const std::string& text) {
  // Each character is counted at its lead byte: a Latin letter adds 1, a three-byte kana 1 and a
  // four-byte emoji 2, so one of each gives 4.
  int n = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte
    n += (c & 0xF8) == 0xF0 ? 2 : 1;   // beyond the basic plane: a surrogate pair
  }
  return n;
}

void PlayClick() {
  if (ControlSound* sound = GlobalParam::controlSound()) sound->Play(ControlSound::SEType::Click);
}

}  // namespace

std::shared_ptr<engine::Sprite> CollectionCell::GetUseSprite(CollectionData::CellType cellType) const {
  const auto index = static_cast<std::size_t>(cellType);
  // A type without an entry in the array gets no sprite instead of an out-of-range read.
  return index < menuTopBottomArray.size() ? menuTopBottomArray[index] : nullptr;
}

void CollectionCell::SetData(const CollectionData& data, engine::SceneObject* sushiFolder,
                             CollectionManager* manager) {
  collectionManager = manager;
  // Must come before the branches below: they overwrite unitSushi or leave early, and the old
  // object would then stay in the sushi folder with no panel owning it.
  DropSushi();

  const std::shared_ptr<engine::Sprite> background = GetUseSprite(data.cellType);
  engine::Button* button = Object().GetComponentInChildren<engine::Button>();
  if (button) {
    button->onClick.RemoveAllListeners();
    // The ad that an earlier filling made of this control is no longer the one shown.
    if (auto* target = button->GetComponent<engine::NativeAdClickTarget>()) Rt().Destroy(target);
  }
  for (const auto* labels : {&textArray, &adsTextArray})
    for (const engine::Ref<engine::RichTextLabel>& label : *labels)
      if (label) label->text.clear();
  // Off by default; only the ad branch turns the picture on again.
  if (adsImage) adsImage->SetEnabled(false);

  std::vector<std::string> columns;
  switch (data.cellType) {
    case CollectionData::CellType::Ads: {
      std::string title = kSampleTitle, description = kSampleDescription, sponsor = kSampleSponsor;
      std::shared_ptr<engine::Texture> picture = debugTexture;
      // Without an ad object the sample texts and debugTexture stay, and a tap only plays the
      // click sound.
      if (data.adData) {
        title = data.adData->Title();
        description = data.adData->Description();
        sponsor = data.adData->Sponsor();
        picture = data.adData->Image();
        if (button) {
          data.adData->AddClickListener(button->Object());
          auto* target = button->GetComponent<engine::NativeAdClickTarget>();
          // The listener keeps a reference and resolves it at the tap, because the next filling
          // destroys the click target.
          button->onClick.AddListener([ref = engine::Ref<engine::NativeAdClickTarget>(target)] {
            if (engine::NativeAdClickTarget* t = ref.Get()) t->Click();
          });
        }
      }
      if (button) button->onClick.AddListener(PlayClick);
      if (adsTextArray.size() > 0 && adsTextArray[0]) adsTextArray[0]->text = "[PR]";
      if (adsTextArray.size() > 1 && adsTextArray[1])
        adsTextArray[1]->text = "<size=" + std::to_string(adsTitleSize) + ">" + title +
                                "</size>\n\n<size=" + std::to_string(adsDescSize) + ">" + description +
                                "</size>";
      if (adsTextArray.size() > 2 && adsTextArray[2]) adsTextArray[2]->text.clear();
      if (engine::RawImage* image = adsImage.Get()) {
        image->texture = picture;
        image->SetEnabled(true);
        // Keeps the width and takes the height from the picture's proportions: a 600 by 300
        // picture in a panel 400 wide becomes 400 by 200. The width check prevents a division by
        // zero.
        if (auto* rect = image->GetComponent<engine::RectTransform>();
            rect && picture && picture->width > 0) {
          const float w = rect->Size().x;
          rect->SetSize({w, w * static_cast<float>(picture->height) / static_cast<float>(picture->width)});
        }
      }
      // The seed depends on the texts alone: lengths 5, 10 and 4 give 15 + 50 + 28 + 3000 = 3093.
      SetFlower(3 * Utf16Length(title) + 5 * Utf16Length(description) + 7 * Utf16Length(sponsor) + 3000);
      break;
    }
    case CollectionData::CellType::Data: {
      SushiData* sushiData = GlobalParam::sushiData();
      CreateSushi* factory = GlobalParam::createSushi();
      if (!sushiData || !factory || !sushiData->HasData(data.sushiType)) break;
      const SushiDataCell& row = sushiData->GetData(data.sushiType);
      engine::SceneObject* obj = factory->GetRandomSushiObject(data.sushiType, glm::vec2(0));
      if (!obj) break;
      UnitSushi* unit = obj->GetComponent<UnitSushi>();
      unitSushi = unit;
      if (unit) unit->ShowCollection();
      obj->SetParent(sushiFolder);
      obj->transform.SetLocalScale(sushiScale);

      QuestData* quests = GlobalParam::questData();
      std::shared_ptr<QuestDataCell> quest = quests ? quests->GetQuest(data.sushiType) : nullptr;
      // A sushi with no quest counts as revealed; only an unfinished quest hides it.
      if (!quest || quest->isComplete()) {
        columns = row.name_jp_v;
        if (button)
          button->onClick.AddListener([ref = engine::Ref<CollectionCell>(this)] {
            // The cell, its sushi and the manager are looked up at the tap, since any of them may
            // be gone by then. The detail view therefore gets the sushi the cell holds at that
            // moment.
            CollectionCell* cell = ref.Get();
            UnitSushi* shown = cell ? cell->unitSushi.Get() : nullptr;
            CollectionManager* owner = cell ? cell->collectionManager.Get() : nullptr;
            if (!shown || !owner || !shown->sushiCell) return;
            if (CollectionDetail* detail = owner->detailFolder.Get()) detail->Show(*shown->sushiCell);
            PlayClick();
          });
      } else {
        // Opaque black on every child leaves just the outline. This branch adds no listener, so a
        // hidden sushi cannot open the detail view.
        ExtensionGamoeObject::SetAllChildColor(*obj, {0, 0, 0, 1});
        columns = secretArray;
      }
      SetFlower(static_cast<int>(data.sushiType) + 2000);
      break;
    }
    case CollectionData::CellType::Top:
    case CollectionData::CellType::Bottom:
      // The flowers are switched off for the board ends; SetFlower switches them on again when the
      // panel is reused for a sushi or an ad.
      if (flowerTransform) flowerTransform->Object().SetActive(false);
      break;
  }

  if (menuImage) menuImage->sprite = background;
  // For ads and board ends the list is still empty, so the name slots stay cleared.
  SetNameColumns(columns);
  // Runs last because the sushi object has to exist before it can be moved to the panel.
  ValueChangeCheck();
}

void CollectionCell::DropSushi() {
  if (UnitSushi* old = unitSushi.Get()) Rt().Destroy(&old->Object());
  unitSushi.Reset();
}

void CollectionCell::OnDisabled() { DropSushi(); }

void CollectionCell::SetNameColumns(const std::vector<std::string>& columns) {
  auto put = [this](std::size_t slot, const std::string& text) {
    if (slot < textArray.size() && textArray[slot]) textArray[slot]->text = text;
  };
  // The number of columns picks the slots: three go to 2, 0 and 3, two go to 4 and 5. Any other
  // non-empty count shows only its first column, in slot 0, which is where the single default
  // entry of secretArray lands.
  if (columns.size() == 3) {
    put(2, columns[0]);
    put(0, columns[1]);
    put(3, columns[2]);
  } else if (columns.size() == 2) {
    put(4, columns[0]);
    put(5, columns[1]);
  } else if (!columns.empty()) {
    put(0, columns[0]);
  }
}

void CollectionCell::SetFlower(int seed) {
  engine::RectTransform* container = flowerTransform.Get();
  if (!container) return;
  container->Object().SetActive(true);
  engine::Random& random = Rt().random;
  // The generator is shared with the rest of the game. Without saving and restoring its state,
  // each filled panel would restart the game's random sequence from a fixed point.
  const engine::Random::State saved = random.GetState();
  // Going through 32 unsigned bits keeps a negative seed from being sign-extended: -1 becomes
  // 4294967295.
  random.Seed(static_cast<uint64_t>(static_cast<uint32_t>(seed)));
  const int b = random.Range(0, 4);
  const glm::vec2 size = container->Size();
  int i = 0;
  for (engine::SceneObject* child : container->Object().Children()) {
    // Deals the children round the four quarters of the container, so any four in a row land in
    // different ones. With b = 3 the order is 3, 0, 1, 2, and then 3 again.
    const int q = (b + i++) % 4;
    const float column = static_cast<float>(q % 2), row = static_cast<float>(q / 2);
    // Quarter 3 has column 1 and row 1, so both fractions are drawn from the range 0.5 to 1. The
    // draws for x, y and scale share one sequence, so reordering them changes every layout.
    const float x = random.Range(column * 0.5f, column * 0.5f + 0.5f);
    const float y = random.Range(row * 0.5f, row * 0.5f + 0.5f);
    // Turns the fraction into an offset from the middle: x = 0.75 in a container 200 wide gives
    // 50.
    engine::RectTransform::Of(*child).SetAnchoredPosition({(x - 0.5f) * size.x, (y - 0.5f) * size.y});
    // Whole numbers divided by 4 give scales in quarter steps, for example 3 gives 0.75.
    const float k = static_cast<float>(random.Range(2, 5)) / 4;
    child->transform.SetLocalScale(glm::vec3(k));
  }
  random.SetState(saved);
}

void CollectionCell::ValueChangeCheck() {
  UnitSushi* unit = unitSushi.Get();
  if (!unit || !adjustTransform) return;
  unit->Object().transform.SetPosition(adjustTransform->WorldPosition());
}
