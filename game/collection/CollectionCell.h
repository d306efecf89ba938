#pragma once
// One panel of the collection's board, a recycled view of the list: the background by cell type, a sushi
// (its name in vertical columns, or a black silhouette with question marks) or a native ad, and flowers.
// The panel's sushi object lives in the manager's sushi folder and follows the panel's sushi point.
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/Sprite.h"
#include "engine/core/Handle.h"
#include "engine/ui/ScrollList.h"
#include "game/collection/CollectionData.h"

namespace engine {
class Image;
class RawImage;
class RectTransform;
class RichTextLabel;
class SceneObject;
}  // namespace engine

class CollectionManager;
class UnitSushi;

class CollectionCell : public engine::ScrollListCell {
 public:
  engine::Ref<UnitSushi> unitSushi;
  engine::Ref<engine::Image> menuImage;
  engine::Ref<engine::RectTransform> adjustTransform;
  /// The name's column slots 0 to 5.
  std::vector<engine::Ref<engine::RichTextLabel>> textArray;
  /// The ad mark, the ad's title and description, and a slot that is only cleared.
  std::vector<engine::Ref<engine::RichTextLabel>> adsTextArray;
  engine::Ref<engine::RawImage> adsImage;
  int adsTitleSize = 44;
  int adsDescSize = 40;
  engine::Ref<engine::RectTransform> flowerTransform;
  std::shared_ptr<engine::Texture> debugTexture;
  /// Background per cell type, indexed by CollectionData::CellType.
  std::vector<std::shared_ptr<engine::Sprite>> menuTopBottomArray;
  glm::vec3 sushiScale{0.9f, 0.9f, 0.9f};
  engine::Ref<CollectionManager> collectionManager;
  std::vector<std::string> secretArray{"?\n?\n?"};

  /// The texts of an ad panel that has no ad object.
  static constexpr const char* kSampleTitle = "Sushi conveyor";
  static constexpr const char* kSampleDescription = "Join the plates of one kind and chain your combos!";
  static constexpr const char* kSampleSponsor = "Sushi conveyor";

  void SetData(const CollectionData& data, engine::SceneObject* sushiFolder, CollectionManager* manager);
  std::shared_ptr<engine::Sprite> GetUseSprite(CollectionData::CellType cellType) const;
  void SetFlower(int seed);
  /// Moves the panel's sushi object to the panel's sushi point.
  void ValueChangeCheck();

  /// A panel put away by the list (or destroyed) takes its sushi with it, so that none is left on screen.
  void OnDisabled() override;

 private:
  void DropSushi();
  void SetNameColumns(const std::vector<std::string>& columns);
};
