/*
 * Fills the collection board once at start and then serves it to the scroll list on request.
 * Start() borrows one view from the list to measure each entry's width, builds the entries in
 * display order, and only then becomes the list's delegate and reloads it. From there the list
 * calls back with data indexes, and each answer is read from the same vector, so a change to it
 * needs a fresh reload.
 */
#include "game/collection/CollectionManager.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdsFolder.h"
#include "game/ads/AdsResume.h"
#include "game/ads/BannerVisibility.h"
#include "game/ads/IMobileNativeAds.h"
#include "game/collection/CollectionCell.h"
#include "game/core/GlobalParam.h"
#include "game/data/SushiDataTypes.h"
#include "game/sound/ControlSound.h"

void CollectionManager::OnCreated() { GlobalParam::CheckLoadDataScene(); }

void CollectionManager::Start() {
  AdsFolder* ads = GlobalParam::ads();
  if (ads) SetBannerVisible(ads->bottomBanner, false);

  engine::ScrollList* scroller = myScroller.Get();
  // The entries measure their widths on a view of the template, which then waits as the list's spare.
  engine::ScrollListCell* view = scroller ? scroller->GetCellView(cellTemplate) : nullptr;
  auto* measure = dynamic_cast<CollectionCell*>(view);
  if (measure) {
    using SushiType = SushiDataTypes::SushiType;
    _data.emplace_back(CollectionData::CellType::Bottom, *measure);
    for (int kind = engine::Enum<SushiType>::Count() - 1; kind >= 0; --kind)
      _data.emplace_back(static_cast<SushiType>(kind), *measure);
    IMobileNativeAds* native = ads ? ads->nativeAds.Get() : nullptr;
    // More than 10 entries are needed, so that position 11 is at most the end of the vector.
    if (_data.size() > 10 && native && !native->Data().empty()) {
      const auto& adData = native->Data();
      // The positions run from high to low, so each insertion pushes the earlier ads along: the
      // three end up at 13, 8 and 3. With two ads loaded, the modulo deals them out as 0, 1, 0.
      for (std::size_t i = 0; i < std::size(kAdPositions); ++i)
        _data.insert(_data.begin() + kAdPositions[i], CollectionData(adData[i % adData.size()], *measure));
    }
    _data.emplace_back(CollectionData::CellType::Top, *measure);
  }
  // Returned only after the last width is measured, as `measure` points to this view.
  if (view) scroller->ReturnCellView(*view);

  if (ControlSound* sound = GlobalParam::controlSound()) sound->Play(ControlSound::BGMType::Collection);
  if (scroller) {
    scroller->delegate = this;
    scroller->ReloadData(kOpenAtTop);
  }
}

void CollectionManager::Update() {
  if (!Rt().Service<engine::Input>().GetKeyUp(engine::KeyCode::Escape)) return;
  // Releasing Escape runs the back button's own click handlers, so key and button stay in step.
  if (engine::Button* back = backButton.Get()) back->onClick.Invoke();
}

void CollectionManager::OnApplicationPause(bool paused) {
  if (AdsResume* resume = adsResume.Get()) resume->ShowOnResume(paused);
}

void CollectionManager::BackScene() { Rt().scenes.LoadScene("Map"); }

void CollectionManager::ValueChangeCheck() {
  engine::ScrollList* scroller = myScroller.Get();
  if (!scroller || !scroller->content) return;
  for (engine::SceneObject* child : scroller->content->Object().Children())
    if (auto* cell = child->GetComponent<CollectionCell>()) cell->ValueChangeCheck();
}

int CollectionManager::GetNumberOfCells(engine::ScrollList&) { return static_cast<int>(_data.size()); }

float CollectionManager::GetCellViewSize(engine::ScrollList&, int dataIndex) {
  return _data.at(static_cast<std::size_t>(dataIndex)).width;
}

engine::ScrollListCell* CollectionManager::GetCellView(engine::ScrollList& list, int dataIndex) {
  auto* cell = dynamic_cast<CollectionCell*>(list.GetCellView(cellTemplate));
  // Refills whatever view the list hands out; a template without a CollectionCell gives null.
  if (cell) cell->SetData(_data.at(static_cast<std::size_t>(dataIndex)), sushiFolder.Get(), this);
  return cell;
}
