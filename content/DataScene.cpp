#include "content/Content.h"
#include "content/SoundScene.h"
#include "game/core/GlobalParam.h"
#include "game/core/MyDebug.h"
#include "game/core/PlayerMisc.h"

namespace content {

// The registry's object comes first, so that it wakes before every manager it gathers.
void BuildDataScene(engine::Scene& scene) {
  scene.CreateRoot("GlobalParam").AddComponent<GlobalParam>();
  scene.CreateRoot("PlayerMisc").AddComponent<PlayerMisc>();
  scene.CreateRoot("MyDebug").AddComponent<MyDebug>();
  AddSoundController(scene);
}

}  // namespace content
