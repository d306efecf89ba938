#pragma once
// Base of the rewarded-video providers: the five callbacks of one offer and whether a video is in progress.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class ControlSequence;

class AdsRewardBase : public engine::Component {
 public:
  engine::Ref<ControlSequence> controlSequence;
  std::function<void()> funcShow;
  std::function<void()> funcStart;
  std::function<void()> funcSuccess;
  std::function<void()> funcFailed;
  std::function<void()> funcClose;
  bool playingNow = false;

  virtual bool IsEnableUseReward();
  /// Marks the video in progress, pauses the music (the ad layer never restarts it) and reports show.
  virtual void Show();
  /// The player no longer wants the video: a request not yet on screen is withdrawn, and nothing of it is
  /// reported. A video already on screen goes on and reports as usual.
  virtual void Cancel();

  void SetFunc(std::function<void()> show, std::function<void()> start, std::function<void()> success,
               std::function<void()> failed, std::function<void()> close);

 protected:
  static void Invoke(const std::function<void()>& callback) {
    if (callback) callback();
  }

  void onPrepareSuccess(const std::string& appId);
  void onStartPlaying(const std::string& appId, const std::string& adnetworkKey);
  void onFinishedPlaying(const std::string& appId, const std::string& adnetworkKey);
  void onFailedPlaying(const std::string& appId, const std::string& adnetworkKey);
  void onAdClose(const std::string& appId, const std::string& adnetworkKey);
};
