#pragma once
// The boot: shows the logo while the data scene and the map load with their activation held, then lets
// both activate at once and hands the screen to the logo fade-out.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"

class LogoFadeout;
class SkeletonAnimation;

class LogoAnim : public engine::Component {
 public:
  /// Seconds after launch before the loads start.
  static constexpr double kLoadDelay = 1.5;
  /// Seconds of logo at animation speed 1.
  static constexpr float kLogoSeconds = 4;

  LogoAnim();

  engine::Ref<SkeletonAnimation> skeletonAnimation;
  engine::Ref<LogoFadeout> logoFadeout;
  engine::Ref<engine::Text> debugText;
  float timer = 0;
  std::vector<std::pair<std::string, engine::LoadMode>> sceneNameArray;
  /// The loads started, in the order they were started.
  std::vector<std::pair<std::string, std::shared_ptr<engine::AsyncLoad>>> asyncDic;

  void Start() override;
  void Update() override;

 private:
  void StartLoads();
  void ShowProgress();
};
