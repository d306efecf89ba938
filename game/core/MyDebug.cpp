#include "game/core/MyDebug.h"

#include "engine/core/Runtime.h"
#include "game/core/GlobalParam.h"
#include "game/core/PlayerSettings.h"

MyDebug* GlobalParam::debugData(engine::Runtime& runtime) {
  return Lookup<MyDebug>(runtime, ObjectType::MyDebug);
}

engine::SystemLanguage MyDebug::lang() const {
  return changeLang == engine::SystemLanguage::Unknown ? Rt().app.systemLanguage : changeLang;
}

bool MyDebug::IsJapanese(engine::Runtime& runtime) {
  if (MyDebug* debug = GlobalParam::debugData(runtime)) return debug->isJP();
  return runtime.app.systemLanguage == engine::SystemLanguage::Japanese;
}

void MyDebug::OnCreated() {
  GlobalParam::CheckLoadDataScene(Rt());
  // Release values: the game speaks Japanese unless something overrides it later.
  resetEveryLaunch = false;
  soundType = SoundType::None;
  gameSpeed = GameSpeed::None;
  rewardResult = RewardResult::None;
  changeLang = engine::SystemLanguage::Japanese;
  // The player's own choice goes over the default.
  if (auto chosen = PlayerSettings(Rt().Prefs()).Language()) changeLang = *chosen;
}
