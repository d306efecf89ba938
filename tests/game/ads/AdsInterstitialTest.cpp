/*
 * Checks how often an interstitial is shown over several plays and when the game is told to go on.
 * A play is loaded, its end is counted in PlayerMisc, and a local copy of the state's step decides
 * between showing an ad and leaving at once. Either way the recorded calls must hold a single
 * "Exit".
 */
#include <gtest/gtest.h>

#include <set>

#include "AdsTestWorld.h"

namespace {

using ads_test::World;
using Names = std::vector<std::string>;

// The play states' interstitial step on entering the interstitial state; true when an ad was shown.
bool EnterInterstitialState(World& world, PlayerMisc& misc) {
  // Leaving here keeps the count, so an ad that was due but not loaded is tried again in the next
  // play.
  if (misc.interstitialCount < misc.interstitialMax || !world.Interstitial().IsEnablePlay()) {
    world.Record("Exit");
    return false;
  }
  misc.interstitialCount = 0;
  world.Interstitial().Show();
  return true;
}

TEST(AdsInterstitialTest, PacingWithAMaximumOfThreeOverSixPlays) {
  // In the second row the count is 3 at play 3, but nothing has loaded, so it stays. Play 4 raises
  // it to 4, shows the ad and resets it, and plays 5 and 6 leave it at 2.
  struct Case {
    const char* what;
    std::vector<bool> loaded;  // per play: whether its interstitial loads
    std::set<int> shownAt;
    int countAfter;
  } cases[] = {
      {"always loaded", {true, true, true, true, true, true}, {3, 6}, 0},
      {"missing at the end of play 3", {true, true, false, true, true, true}, {4}, 2},
      {"never loaded", {false, false, false, false, false, false}, {}, 6},
  };
  for (const Case& c : cases) {
    World world("interstitial_seconds=0.2");
    world.LoadData();
    PlayerMisc& misc = *GlobalParam::playerMisc(world.rt);
    ASSERT_EQ(misc.interstitialMax, 3);
    std::set<int> shown;
    for (int play = 1; play <= 6; ++play) {
      engine::AdSettings settings = world.service.Settings();
      settings.fill = c.loaded[play - 1] ? 1 : 0;
      // This must come before LoadPlay, because the setting decides whether that play's
      // interstitial loads.
      world.service.Configure(settings);
      world.LoadPlay();
      misc.UpdatePlayEnd();  // the ready-go state
      world.Frames(5);
      world.calls.clear();
      if (EnterInterstitialState(world, misc)) {
        shown.insert(play);
        ASSERT_TRUE(world.service.IsFullScreenAdShowing()) << c.what << " play " << play;
        EXPECT_FALSE(world.Interstitial().IsEnablePlay()) << "one interstitial per play scene";
        world.Frames(5);
        EXPECT_EQ(world.Names(), Names{}) << c.what << ": Exit waits for the close";
        world.CloseWhenAllowed();
        world.Frames(1);
        EXPECT_EQ(world.Names(), Names{"Exit"}) << c.what << " play " << play << ": the provider's Exit";
        // More frames after the close make sure that a second Exit would be noticed.
        world.Frames(2);
      }
      EXPECT_EQ(world.Names(), Names{"Exit"}) << c.what << " play " << play;
      EXPECT_EQ(world.musicPauses, 0) << "the interstitial on the SDK leaves the music alone";
    }
    EXPECT_EQ(shown, c.shownAt) << c.what;
    EXPECT_EQ(misc.interstitialCount, c.countAfter) << c.what;
  }
}

TEST(AdsInterstitialTest, TheProviderWithoutAServiceNeverPlaysAndOnlyPausesTheMusic) {
  struct Case {
    int index;
    int musicPauses;
  } cases[] = {{1, 1}, {5, 0}};
  for (const Case& c : cases) {
    World world;
    // The index must be set before LoadPlay, which sets up the provider from it.
    world.useIndex = c.index;
    world.LoadPlay();
    world.Frames(5);
    for (engine::SceneObject* child : world.Interstitial().Object().Children())
      EXPECT_EQ(child->GetComponent<AdsInterstitialBase>()->controlSequence.Get(), world.sequence.Get());
    EXPECT_FALSE(world.Interstitial().IsEnablePlay()) << c.index;
    // Show is called although IsEnablePlay is false, to see that no ad appears and what happens to
    // the music.
    world.Interstitial().Show();
    world.Frames(5);
    EXPECT_FALSE(world.service.IsFullScreenAdShowing()) << c.index;
    EXPECT_EQ(world.musicPauses, c.musicPauses) << c.index;
  }
}

}  // namespace
