#pragma once
// The loading screen shown while a stage's scenes load; its animation drives the progress bar and sets
// isEnd, after which funcEnd runs on every frame until the scene changes.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Image;
}

class MapButton;

class MapLoading : public engine::Component {
 public:
  engine::Ref<engine::Image> progressImage;
  engine::Ref<engine::Image> progressImageBack;
  bool isEnd = false;
  std::function<void()> funcEnd;

  /// A button of another screen runs `funcEnd` at once; a stage button shows the loading screen first.
  void StartLoading(MapButton* mapButton, std::function<void()> funcEnd);

  void Start() override;
  void OnEnabled() override;
  void Update() override;
  void OnDestroyed() override;
};
