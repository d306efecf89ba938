#include "game/core/MyDebug.h"

#include "engine/core/Runtime.h"
#include "game/core/GlobalParam.h"
#include "game/core/PlayerSettings.h"

MyDebug* GlobalParam::debugData() { return Lookup<MyDebug>(ObjectType::MyDebug); }

engine::SystemLanguage MyDebug::lang() const {
  return changeLang == engine::SystemLanguage::Unknown ? Rt().app.systemLanguage : changeLang;
}

bool MyDebug::IsJapanese() {
  if (MyDebug* debug = GlobalParam::debugData()) return debug->isJP();
  return engine::Runtime::Current().app.systemLanguage == engine::SystemLanguage::Japanese;
}

void MyDebug::OnCreated() {
  GlobalParam::CheckLoadDataScene();
  // Release values: the game speaks Japanese unless something overrides it later.
  resetEveryLaunch = false;
  soundType = SoundType::None;
  gameSpeed = GameSpeed::None;
  rewardResult = RewardResult::None;
  changeLang = engine::SystemLanguage::Japanese;
  // The player's own choice goes over the default.
  if (auto chosen = PlayerSettings(Rt().Prefs()).Language()) changeLang = *chosen;
}
