#pragma once
// A runtime with the ad service configured, a data scene with the registry and the ad holder, and a play
// scene with both ad folders; it records the rewarded callbacks, triggers and music pauses by frame.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/ads/AdService.h"
#include "engine/ads/RewardBasedVideoAd.h"
#include "engine/core/Runtime.h"
#include "game/ads/AdsFolder.h"
#include "game/ads/AdsHooks.h"
#include "game/ads/AdsInterstitialAdfurikun.h"
#include "game/ads/AdsInterstitialVellocAds.h"
#include "game/ads/AdsRewardAdfurikun.h"
#include "game/ads/AdsRewardVellocAds.h"
#include "game/ads/FolderInterstitial.h"
#include "game/ads/FolderReward.h"
#include "game/core/GlobalParam.h"
#include "game/core/PlayerMisc.h"
#include "game/play/ControlSequence.h"

namespace ads_test {

constexpr float kFrame = 1.0f / 60;

struct Call {
  std::string name;
  long frame;
  friend bool operator==(const Call&, const Call&) = default;
};

class World {
 public:
  /// `flag` as for --ads, after latency=0.
  explicit World(const std::string& flag = "") {
    engine::AdSettings settings;
    EXPECT_EQ(settings.ApplyFlag(flag.empty() ? "latency=0" : "latency=0," + flag), std::nullopt);
    service.Configure(settings);
    auto& hooks = rt.Service<AdsHooks>();
    hooks.pauseBGM = [this] { ++musicPauses; };
    hooks.setTrigger = [this](ControlSequence&, const std::string& trigger) { Record(trigger); };
    rt.scenes.Register("Data", [](engine::Scene& s) {
      s.CreateRoot("GlobalParam").AddComponent<GlobalParam>();
      s.CreateRoot("PlayerMisc").AddComponent<PlayerMisc>();
      AdsFolder::Build(s.CreateRoot("Ads"));
    });
    rt.scenes.Register("Empty", [](engine::Scene& s) { s.CreateRoot("Nothing"); });
    rt.scenes.Register("Play", [this](engine::Scene& s) {
      auto& sequence = s.CreateRoot("Sequence").AddComponent<ControlSequence>();
      // The tests stand in for the controller's own callbacks, so its start-up must not wire them.
      sequence.SetEnabled(false);
      engine::SceneObject& rewards = s.CreateRoot("RewardFolder");
      rewards.AddChild("Adfurikun").AddComponent<AdsRewardAdfurikun>();
      rewards.AddChild("VellocAds").AddComponent<AdsRewardVellocAds>();
      auto& rewardFolder = rewards.AddComponent<FolderReward>();
      rewardFolder.controlSequence = &sequence;
      rewardFolder.useRewardIndex = useRewardIndex;
      engine::SceneObject& interstitials = s.CreateRoot("InterstitialFolder");
      interstitials.AddChild("Adfurikun").AddComponent<AdsInterstitialAdfurikun>();
      interstitials.AddChild("VellocAds").AddComponent<AdsInterstitialVellocAds>();
      auto& interstitialFolder = interstitials.AddComponent<FolderInterstitial>();
      interstitialFolder.controlSequence = &sequence;
      interstitialFolder.useIndex = useIndex;
      sequence.rewardFolder = &rewardFolder;
      sequence.interstitialFolder = &interstitialFolder;
    });
  }

  /// The data scene; with no latency its banners have loaded when this returns.
  void LoadData() {
    rt.scenes.LoadImmediately("Data");
    Frames(2);
  }
  /// A new play scene, additive so that the data scene stays; the callbacks record as the controller's would.
  void LoadPlay() {
    if (!GlobalParam::isReady(rt)) LoadData();
    if (engine::SceneObject* old = rt.Find("Sequence")) rt.scenes.Unload(*old->GetScene());
    rt.scenes.LoadImmediately("Play", engine::LoadMode::Additive);
    sequence = rt.Find("Sequence")->GetComponent<ControlSequence>();
    Reward().SetFunc([this] { Record("show"); }, [this] { Record("start"); }, [this] { Record("success"); },
                     [this] { Record("failed"); }, [this] { Record("close"); });
  }
  void UnloadPlay() {
    if (engine::SceneObject* old = rt.Find("Sequence")) rt.scenes.Unload(*old->GetScene());
    rt.Step(kFrame);
  }
  FolderReward& Reward() const { return *sequence->rewardFolder; }
  FolderInterstitial& Interstitial() const { return *sequence->interstitialFolder; }
  AdsRewardAdfurikun& RewardProvider() const {
    return *Reward().Object().GetChild(0)->GetComponent<AdsRewardAdfurikun>();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Step(kFrame);
  }
  /// Steps until the full-screen ad's close control works, then clicks it.
  void CloseWhenAllowed() {
    for (int i = 0; i < 1000 && !service.CanClose(); ++i) Frames(1);
    EXPECT_TRUE(service.ClickClose());
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (auto& c : calls) out.push_back(c.name);
    return out;
  }
  long FrameOf(const std::string& name) const {
    for (auto& c : calls)
      if (c.name == name) return c.frame;
    return -1;
  }
  void Record(const std::string& name) {
    calls.push_back({name, rt.time.frameCount});
    callThreads.push_back(std::this_thread::get_id());
  }

  engine::Runtime rt;
  engine::AdService& service = rt.Service<engine::AdService>();
  int useRewardIndex = 0;
  int useIndex = 0;
  engine::Ref<ControlSequence> sequence;
  std::vector<Call> calls;
  std::vector<std::thread::id> callThreads;
  int musicPauses = 0;
};

}  // namespace ads_test
