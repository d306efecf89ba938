/*
 * Checks that rewarded videos report to the game in a fixed order and within its own frame step.
 * Show is recorded at once; later events from the ad service wait for the next frame, where start,
 * then success or failed, then close are dispatched. The tests raise events by hand, let the
 * service play whole videos, and change plays while a request is pending. Calls are recorded in
 * World with their frame number, so both order and timing can be compared.
 */
#include <gtest/gtest.h>

#include <functional>

#include "AdsTestWorld.h"

namespace {

using ads_test::World;
using Names = std::vector<std::string>;

// Events that the SDK raises between two frames, and what the provider dispatches in the next frame.
TEST(AdsRewardTest, SdkEventsBetweenTwoFramesDispatchInOrderInTheNextFrame) {
  using Raise = std::function<void(engine::RewardBasedVideoAd&)>;
  // These raise the events on the service's video object directly, without a real ad behind them.
  auto started = [](engine::RewardBasedVideoAd& v) { v.onAdStarted.Raise(); };
  auto rewarded = [](engine::RewardBasedVideoAd& v) { v.onAdRewarded.Raise({"Reward", 1}); };
  auto closed = [](engine::RewardBasedVideoAd& v) { v.onAdClosed.Raise(); };
  auto failedToLoad = [](engine::RewardBasedVideoAd& v) { v.onAdFailedToLoad.Raise({"No fill"}); };
  // The order of raising does not decide the order of dispatch: closed before rewarded still gives
  // success, then close. A close without a reward counts as failed, and a failed load gives the
  // whole run of start, failed and close, so the game gets an end to wait for.
  struct Case {
    const char* what;
    std::vector<Raise> events;
    Names dispatched;
  } cases[] = {
      {"started", {started}, {"start"}},
      {"failed to load", {failedToLoad}, {"start", "failed", "close"}},
      {"rewarded, closed", {rewarded, closed}, {"success", "close"}},
      {"closed, rewarded", {closed, rewarded}, {"success", "close"}},
      {"closed", {closed}, {"failed", "close"}},
      {"started, rewarded, closed", {started, rewarded, closed}, {"start", "success", "close"}},
  };
  for (const Case& c : cases) {
    World world("latency=1000");  // the real answer never comes
    world.LoadPlay();
    world.Frames(1);
    world.Reward().Show();
    world.Frames(1);
    ASSERT_EQ(world.Names(), Names{"show"}) << c.what;
    world.calls.clear();
    for (auto& raise : c.events) raise(world.service.RewardBasedVideo());
    EXPECT_EQ(world.Names(), Names{}) << c.what << ": nothing reaches the game outside its frame step";
    world.Frames(1);
    EXPECT_EQ(world.Names(), c.dispatched) << c.what;
    for (auto& call : world.calls)
      EXPECT_EQ(call.frame, world.rt.time.frameCount) << c.what << " " << call.name;
    // The row with a lone start is the one that leaves the video in progress, so no new video may
    // be offered there.
    bool closedNow = c.dispatched.back() == "close";
    EXPECT_EQ(world.RewardProvider().playingNow, !closedNow) << c.what;
    EXPECT_EQ(world.Reward().IsEnableUseReward(), closedNow) << c.what;
    world.calls.clear();
    world.Frames(3);
    EXPECT_EQ(world.Names(), Names{}) << c.what << ": every flag is cleared by the step that used it";
  }
}

TEST(AdsRewardTest, VideosThroughTheServiceWhileGameTimeIsStopped) {
  // With half a second needed for the reward, closing after 2 frames gives failed and closing
  // after 40 gives success. Without a loaded ad no video opens, but the game still gets start,
  // failed and close.
  struct Case {
    const char* flag;
    bool closeEarly;
    bool loadFails;
    Names dispatched;
  } cases[] = {
      {"rewarded_seconds=0.5", false, false, {"show", "start", "success", "close"}},
      {"rewarded_seconds=0.5", true, false, {"show", "start", "failed", "close"}},
      {"fill=0", false, true, {"show", "start", "failed", "close"}},
      {"fail=1", false, true, {"show", "start", "failed", "close"}},
  };
  for (const Case& c : cases) {
    World world(c.flag);
    world.LoadPlay();
    world.Frames(1);
    world.rt.time.timeScale = 0;  // the reward menu stops game time
    world.Reward().Show();
    EXPECT_EQ(world.Names(), Names{"show"}) << c.flag << ": show is dispatched at once";
    EXPECT_EQ(world.musicPauses, 1) << c.flag;
    // FrameOf is negative until the call has been recorded; the limit of 120 frames ends the wait
    // if it does not come.
    for (int i = 0; i < 120 && world.FrameOf("start") < 0; ++i) world.Frames(1);
    EXPECT_EQ(world.service.IsFullScreenAdShowing(), !c.loadFails) << c.flag;
    if (!c.loadFails) {
      world.Frames(c.closeEarly ? 2 : 40);
      world.CloseWhenAllowed();
    }
    for (int i = 0; i < 10 && world.FrameOf("close") < 0; ++i) world.Frames(1);
    EXPECT_EQ(world.Names(), c.dispatched) << c.flag;
    long done = world.FrameOf("close");
    // Entry 2 is the result, success or failed, in each row's list.
    EXPECT_EQ(world.FrameOf(c.dispatched[2]), done) << c.flag << ": success or failed in the frame of close";
    EXPECT_EQ(world.FrameOf("start") == done, c.loadFails)
        << c.flag << ": only a failed load reports start in the frame of close";
    EXPECT_FALSE(world.RewardProvider().playingNow);
    EXPECT_TRUE(world.Reward().IsEnableUseReward());
  }
}

TEST(AdsRewardTest, AVideoInProgressIsNotOfferedAgainAndTheFolderPassesEverythingOn) {
  World world("latency=0.2");
  world.LoadPlay();
  world.Frames(1);
  FolderReward& folder = world.Reward();
  // The children share the World's control sequence, including those that are not the chosen
  // provider.
  for (engine::SceneObject* child : folder.Object().Children())
    EXPECT_EQ(child->GetComponent<AdsRewardBase>()->controlSequence.Get(), world.sequence.Get());
  EXPECT_EQ(folder.GetUseReward(), &world.RewardProvider());
  EXPECT_TRUE(folder.IsEnableUseReward());
  folder.Show();
  EXPECT_FALSE(folder.IsEnableUseReward());
  folder.Show();  // the folder does not guard a second request
  EXPECT_FALSE(folder.IsEnableUseReward());
  for (int i = 0; i < 120 && !world.service.IsFullScreenAdShowing(); ++i) world.Frames(1);
  EXPECT_FALSE(folder.IsEnableUseReward()) << "still in progress while the video shows";
  // Closed as soon as it shows, before the reward is earned, so the result below is failed.
  world.CloseWhenAllowed();
  world.Frames(2);
  // The second Show is recorded as well, but it must not lead to a second video.
  EXPECT_EQ(world.Names(), (Names{"show", "show", "start", "failed", "close"})) << "one video, one close";
  EXPECT_TRUE(folder.IsEnableUseReward());

  struct Case {
    int index;
    bool shows;
  } others[] = {{1, true}, {2, false}, {-1, false}};  // the provider without a service; no provider at all
  for (const Case& c : others) {
    World other;
    // Set before LoadPlay, so that the new play picks its provider by this index.
    other.useRewardIndex = c.index;
    other.LoadPlay();
    other.Frames(1);
    EXPECT_FALSE(other.Reward().IsEnableUseReward()) << c.index;
    other.Reward().Show();
    // Thirty frames leave time for a late call or video to turn up, which would fail the checks
    // below.
    other.Frames(30);
    EXPECT_EQ(other.Names(), c.shows ? Names{"show"} : Names{}) << c.index;
    EXPECT_EQ(other.musicPauses, c.shows ? 1 : 0) << c.index;
    EXPECT_FALSE(other.service.IsFullScreenAdShowing()) << c.index;
  }
}

TEST(AdsRewardTest, ARequestLeftByAnEarlierPlayReachesNoLaterPlay) {
  World world("latency=0.5,rewarded_seconds=0.1");
  world.LoadPlay();
  world.Frames(1);
  world.Reward().Show();
  // Two frames are too few for the latency of 0.5, so the request is still open when the next play
  // loads.
  world.Frames(2);
  world.LoadPlay();
  // Drops the first play's "show", so that whatever is recorded from here on would have leaked
  // into the new play.
  world.calls.clear();
  world.Frames(60);
  EXPECT_EQ(world.Names(), Names{});
  EXPECT_FALSE(world.service.IsFullScreenAdShowing()) << "no video that the player did not ask for";
  EXPECT_TRUE(world.Reward().IsEnableUseReward());

  world.Reward().Show();
  for (int i = 0; i < 120 && world.FrameOf("start") < 0; ++i) world.Frames(1);
  // Ten frames outlast the 0.1 seconds needed for the reward, so closing gives success.
  world.Frames(10);
  world.CloseWhenAllowed();
  world.Frames(1);
  EXPECT_EQ(world.Names(), (Names{"show", "start", "success", "close"}))
      << "the video waiting loaded is used";
}

}  // namespace
