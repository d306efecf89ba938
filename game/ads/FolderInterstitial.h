#pragma once
// The play scene's folder of interstitial providers, one per child object; the game talks only to the
// folder, which passes everything on to the provider at `useIndex`.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class AdsInterstitialBase;
class ControlSequence;

class FolderInterstitial : public engine::Component {
 public:
  engine::Ref<ControlSequence> controlSequence;
  int useIndex = 0;

  /// The provider on the child at `useIndex`, or none.
  AdsInterstitialBase* GetUseAds() const;
  bool IsEnablePlay();
  void Show();

  void OnCreated() override;
};
