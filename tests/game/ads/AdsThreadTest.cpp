/*
 * Runs the ad flows with sync=0, so that the service raises its events on a thread of its own
 * while the test steps frames. The first test checks that the callbacks the world records still
 * come in order and on the stepping thread. The second replaces the play scene again and again
 * while events arrive, then counts the handlers left on the video.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "AdsTestWorld.h"

namespace {

using ads_test::World;
using Names = std::vector<std::string>;

// Without sync the service's thread raises the events that follow one another at once, within one step.
TEST(AdsThreadTest, EventsFromTheServiceThreadReachTheGameOnlyInItsFrameStep) {
  World world("sync=0,rewarded_seconds=0.05");
  world.LoadPlay();
  world.Frames(1);
  engine::RewardBasedVideoAd& video = world.service.RewardBasedVideo();
  std::atomic<bool> rewarded{false};
  std::atomic<bool> offMainThread{true};
  const std::thread::id main = std::this_thread::get_id();
  auto watch = video.onAdRewarded.Subscribe([&](const engine::Reward&) {
    offMainThread = offMainThread && std::this_thread::get_id() != main;
    rewarded = true;
  });
  world.Reward().Show();
  bool closing = false;
  for (int i = 0; i < 200000 && world.FrameOf("close") < 0; ++i) {
    world.Frames(1);
    // The click is repeated each frame until the service accepts it; closing then stops further
    // clicks.
    if (rewarded && !closing) closing = world.service.ClickClose();
    std::this_thread::yield();
  }
  EXPECT_EQ(world.Names(), (Names{"show", "start", "success", "close"}));
  EXPECT_TRUE(offMainThread);
  for (std::thread::id id : world.callThreads) EXPECT_EQ(id, main);
  EXPECT_TRUE(world.Reward().IsEnableUseReward());
}

TEST(AdsThreadTest, ProvidersDestroyedWhileEventsArriveEndTheirSubscriptions) {
  World world("sync=0,rewarded_seconds=0.02,interstitial_seconds=0.02");
  engine::RewardBasedVideoAd& video = world.service.RewardBasedVideo();
  for (int i = 0; i < 24; ++i) {
    world.LoadPlay();
    // The remainders by 4 and 3 give 12 pairs of frame counts before and after showing, so 24
    // rounds run each pair twice.
    world.Frames(i % 4);
    world.Reward().Show();
    world.Interstitial().Show();
    world.Frames(i % 3);
    if (i % 2) world.service.ClickClose();
    std::this_thread::yield();
  }
  world.UnloadPlay();
  EXPECT_EQ(video.onAdLoaded.HandlerCount(), 0u);
  EXPECT_EQ(video.onAdFailedToLoad.HandlerCount(), 0u);
  EXPECT_EQ(video.onAdStarted.HandlerCount(), 0u);
  EXPECT_EQ(video.onAdRewarded.HandlerCount(), 0u);
  EXPECT_EQ(video.onAdClosed.HandlerCount(), 0u);
  EXPECT_EQ(video.onAdCompleted.HandlerCount(), 0u);
}

}  // namespace
