#pragma once
// The unlock presentation of the scene "Get": the sushi or the stage that the play's quest unlocked, with
// its message, a cheer and the flash fitted to the screen.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/data/StageDataTypes.h"
#include "game/data/SushiDataTypes.h"

namespace engine {
class Canvas;
class Image;
class SceneObject;
}  // namespace engine

class TextBase;

class MainGet : public engine::Component {
 public:
  /// Parent of the presented object.
  engine::Ref<engine::SceneObject> mainTransform;
  engine::Ref<engine::Canvas> canvas;
  /// Full-screen flash; its material takes the screen's aspect as "_Aspect".
  engine::Ref<engine::Image> flashImage;
  engine::Ref<TextBase> messageText;
  /// Decoration of the sushi presentation, hidden for Maguro.
  engine::Ref<engine::SceneObject> oshushiObj;

  void ShowSushi(SushiDataTypes::SushiType sushiType);
  void ShowStage(StageDataTypes::StageType stageType);
  /// Scales `obj` by `scale`, puts it under `mainTransform` and draws it on the UI layer at order 3000.
  void SetMisc(engine::SceneObject& obj, float scale);

  void OnCreated() override;
  void Start() override;
};
