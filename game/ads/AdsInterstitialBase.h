#pragma once
// Base of the interstitial providers; the only thing an interstitial reports is its close.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class ControlSequence;

class AdsInterstitialBase : public engine::Component {
 public:
  engine::Ref<ControlSequence> controlSequence;

  virtual bool IsEnablePlay();
  /// Pauses the music; the providers with an ad service show their ad instead.
  virtual void Show();

 protected:
  void onPrepareSuccess(const std::string& appId);
  void onStartPlaying(const std::string& appId, const std::string& adnetworkKey);
  void onFinishedPlaying(const std::string& appId, const std::string& adnetworkKey);
  void onFailedPlaying(const std::string& appId, const std::string& adnetworkKey);
  /// Sets the trigger "Exit" on the play controller's state machine.
  void onAdClose(const std::string& appId, const std::string& adnetworkKey);
};
