#pragma once
// The collection screen's controller and its list's delegate: it lists the board's panels (the bottom end,
// every sushi kind from the last to the first, native ads among them when there are some, the top end),
// opens the list at the top end, keeps the panels' sushi objects on their panels, and goes back to the map.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/ui/ScrollList.h"
#include "game/collection/CollectionData.h"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

class AdsResume;
class CollectionCell;
class CollectionDetail;

class CollectionManager : public engine::Component, public engine::ScrollListDelegate {
 public:
  /// Opens the list at its far end, where the top end panel is.
  static constexpr float kOpenAtTop = 1.001f;
  /// List positions of the three ad panels, in the order they are inserted.
  static constexpr int kAdPositions[3] = {11, 7, 3};

  engine::Ref<engine::SceneObject> sushiFolder;
  engine::Ref<CollectionDetail> detailFolder;
  engine::Ref<engine::ScrollList> myScroller;
  engine::TemplateRef cellTemplate;
  engine::Ref<engine::Button> backButton;
  engine::Ref<AdsResume> adsResume;

  const std::vector<CollectionData>& Data() const { return _data; }

  /// Loads the map.
  void BackScene();
  /// Keeps every panel's sushi object on its panel; bound to the list's value-changed notification.
  void ValueChangeCheck();

  int GetNumberOfCells(engine::ScrollList& list) override;
  float GetCellViewSize(engine::ScrollList& list, int dataIndex) override;
  engine::ScrollListCell* GetCellView(engine::ScrollList& list, int dataIndex) override;

  void OnCreated() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

 private:
  std::vector<CollectionData> _data;
};
