#pragma once
// Debug switches and the language choice behind every Japanese/English text.
#include "engine/Application.h"
#include "engine/EnumReflect.h"
#include "engine/core/Component.h"

class MyDebug : public engine::Component {
 public:
  ENGINE_NESTED_ENUM(SoundType, None, NothingAll, NoBGM, NoSE)
  ENGINE_NESTED_ENUM(GameSpeed, None, EndInstantly)
  ENGINE_NESTED_ENUM(RewardResult, None, ForceVellocAds, ForceSuccess, FailedEnableUse)

  bool resetEveryLaunch = false;
  SoundType soundType = SoundType::None;
  GameSpeed gameSpeed = GameSpeed::None;
  RewardResult rewardResult = RewardResult::None;
  engine::SystemLanguage changeLang = engine::SystemLanguage::Unknown;

  bool noBGM() const { return soundType == SoundType::NothingAll || soundType == SoundType::NoBGM; }
  bool noSE() const { return soundType == SoundType::NothingAll || soundType == SoundType::NoSE; }
  engine::SystemLanguage lang() const;
  bool isJP() const { return lang() == engine::SystemLanguage::Japanese; }

  /// The language rule for callers that may run without a registry: the debug override, else the device.
  static bool IsJapanese(engine::Runtime& runtime);

  void OnCreated() override;
};
