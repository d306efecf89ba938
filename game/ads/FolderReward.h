#pragma once
// The play scene's folder of rewarded providers, one per child object; the game talks only to the folder,
// which passes everything on to the provider at `useRewardIndex`.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class AdsRewardBase;
class ControlSequence;

class FolderReward : public engine::Component {
 public:
  engine::Ref<ControlSequence> controlSequence;
  int useRewardIndex = 0;

  /// The provider on the child at `useRewardIndex`, or none.
  AdsRewardBase* GetUseReward() const;
  bool IsEnableUseReward();
  void Show();
  void Cancel();
  void SetFunc(std::function<void()> show, std::function<void()> start, std::function<void()> success,
               std::function<void()> failed, std::function<void()> close);

  void OnCreated() override;
};
