#pragma once
// The map screen's controller: map music and banner, which buttons a new player sees, the quest dialog at
// the button of the next quest's stage, the back key and the resume panel.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"

namespace engine {
class Canvas;
}

class AdsResume;
class MapLoading;

class MainMap : public engine::Component {
 public:
  engine::Ref<engine::Canvas> canvas;  // every map button is below it
  engine::TemplateRef questDialogTemplate;
  engine::Ref<MapLoading> mapLoading;  // inactive until a stage is chosen
  engine::Ref<AdsResume> adsResume;

  /// Enables or disables the control of every active map button whose control is interactable (a locked
  /// stage's control is left alone); enabling also restarts each button's state machine at idle.
  void SetAllButtonEnable(bool flag);

  void OnCreated() override;
  /// Runs after the buttons' own start-up, which finds their stage rows.
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
};
