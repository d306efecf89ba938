/*
 * Checks when banners are drawn, how the resume panel swaps them, and how delivered native ads
 * reach a button. Each test builds a World, whose text argument configures the ad service, and
 * calls LoadData before it uses the holder from GlobalParam::ads(). Two views of a banner are
 * compared: what was asked of it through Banner(), and what the service really draws through
 * Panels(). They differ when a banner has been shown but has not loaded.
 */
#include <gtest/gtest.h>

#include <functional>

#include "AdsTestWorld.h"
#include "engine/ads/NativeAdClickTarget.h"
#include "game/ads/AdsResume.h"
#include "game/ads/GoogleMobileAdsBanner.h"
#include "game/ads/IMobileNativeAds.h"

namespace {

using ads_test::World;

// The defaulted comparison covers the three flags, and the stream operator lets gtest print them
// when a row fails.
struct Visible {
  bool bottom, bottomLeft, rectangle;
  friend bool operator==(const Visible&, const Visible&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Visible& v) {
    return os << "bottom " << v.bottom << ", bottom-left " << v.bottomLeft << ", rectangle " << v.rectangle;
  }
};

// Which of the holder's banners the service draws.
Visible Drawn(World& world) {
  // The holder is dereferenced without a check, so LoadData must have run before.
  AdsFolder& ads = *GlobalParam::ads();
  Visible v{false, false, false};
  // Panels are matched by unit identifier, so the banners need different ones; a shared identifier
  // would set two flags for one panel.
  for (const engine::AdPanel& panel : world.service.Panels()) {
    if (panel.adUnitId == ads.bottomBanner->androidId) v.bottom = true;
    if (panel.adUnitId == ads.bottomLeftBanner->androidId) v.bottomLeft = true;
    if (panel.adUnitId == ads.rectangleBanner->androidId) v.rectangle = true;
  }
  return v;
}

// This records a wish on the banner; a panel appears in Drawn only once an ad has loaded as well.
void Set(const engine::Ref<GoogleMobileAdsBanner>& banner, bool visible) {
  if (visible)
    banner->Banner()->Show();
  else
    banner->Banner()->Hide();
}

engine::SceneObject& AddResumePanel(World& world, bool existBottom) {
  engine::SceneObject& panel = world.rt.CreateObject("AdsResume");
  // The object is switched off before the component is added, so that the panel does not swap
  // banners before existBottom is set and a test activates it.
  panel.SetActive(false);
  panel.AddComponent<AdsResume>().existBottom = existBottom;
  return panel;
}

TEST(AdsBannerTest, TheHolderTakesItsIdentifiersFromTheSettings) {
  // Settings are key=value pairs parted by commas; identifiers may contain slashes.
  World world("bottom_banner_unit=/11/12,rectangle_banner_ios_unit=/13/14,native_partner_id=77");
  world.LoadData();
  AdsFolder* ads = GlobalParam::ads();
  ASSERT_NE(ads, nullptr);
  EXPECT_EQ(ads->bottomBanner->androidId, "/11/12");
  EXPECT_EQ(ads->rectangleBanner->iOSId, "/13/14");
  EXPECT_EQ(ads->nativeAds->partnerId, "77");
  EXPECT_TRUE(ads->rectangleBanner->isRectangle);
  EXPECT_FALSE(ads->bottomBanner->isRectangle);
}

TEST(AdsBannerTest, VisibilityAcrossTheGame) {
  World world;
  world.LoadData();
  AdsFolder& ads = *GlobalParam::ads();
  // An unloaded banner draws nothing, which would look the same as a hidden one in the rows below.
  ASSERT_TRUE(ads.bottomBanner->IsLoadDone() && ads.bottomLeftBanner->IsLoadDone() &&
              ads.rectangleBanner->IsLoadDone());
  EXPECT_EQ(Drawn(world), (Visible{true, false, false}))
      << "the banners hidden at start stay hidden when loaded";
  engine::SceneObject& resume = AddResumePanel(world, true);

  // The rows build on each other: each starts from the banners the previous one left and changes
  // only what its step names. When the resume panel is activated, for example, the bottom banner
  // from the row before gives way to the rectangle, and deactivation brings it back.
  struct Row {
    const char* when;
    std::function<void()> steps;
    Visible after;
  } rows[] = {
      {"the map screen starts",
       [&] { Set(ads.bottomBanner, true), Set(ads.bottomLeftBanner, false); },
       {true, false, false}},
      {"the stage loading screen is activated",
       [&] { Set(ads.bottomBanner, false), Set(ads.rectangleBanner, true); },
       {false, false, true}},
      {"the stage loading screen is destroyed",
       [&] { Set(ads.bottomLeftBanner, true), Set(ads.rectangleBanner, false); },
       {false, true, false}},
      {"a menu with the banner opens",
       [&] { Set(ads.bottomLeftBanner, false), Set(ads.rectangleBanner, true); },
       {false, false, true}},
      {"that menu closes",
       [&] { Set(ads.bottomLeftBanner, true), Set(ads.rectangleBanner, false); },
       {false, true, false}},
      {"time over", [&] { Set(ads.bottomLeftBanner, false); }, {false, false, false}},
      {"back on the map", [&] { Set(ads.bottomBanner, true); }, {true, false, false}},
      {"the resume panel is activated", [&] { resume.SetActive(true); }, {false, false, true}},
      {"the resume panel is deactivated", [&] { resume.SetActive(false); }, {true, false, false}},
      {"the collection screen starts", [&] { Set(ads.bottomBanner, false); }, {false, false, false}},
  };
  for (const Row& row : rows) {
    row.steps();
    // The service's panels are read after a frame, so that the change has had time to reach them.
    world.Frames(1);
    EXPECT_EQ(Drawn(world), row.after) << row.when;
  }

  // The holder is freed during the next frame, so ads must not be used after it.
  world.rt.Destroy(&ads.Object());
  world.Frames(1);
  EXPECT_TRUE(world.service.Panels().empty()) << "a destroyed banner destroys its view";
}

TEST(AdsBannerTest, ABannerThatFailsStaysNotLoadedAndMayStillBeShownAndHidden) {
  World world("fill=0");
  world.LoadData();
  AdsFolder& ads = *GlobalParam::ads();
  world.Frames(30);
  EXPECT_FALSE(ads.rectangleBanner->IsLoadDone());
  Set(ads.rectangleBanner, true);
  // Visible here means that showing was asked for; without a loaded ad the service still has no
  // panel.
  EXPECT_TRUE(ads.rectangleBanner->Banner()->IsVisible());
  EXPECT_TRUE(world.service.Panels().empty());
}

TEST(AdsResumeTest, ThePanelShowsOnResumeOnlyWhenAllowedAndTheRectangleHasLoaded) {
  struct Case {
    const char* what;
    bool loaded, enableShow, pauseStatus, existBottom;
    bool shown;
    // The bottom banner's state right after ShowOnResume, also in rows where the panel stays off.
    // It gives way only if the panel shows and existBottom is set, so the second row expects both
    // banners visible.
    bool bottomWhileShown;
  } cases[] = {
      {"resumed", true, true, false, true, true, false},
      {"resumed, no bottom banner on this screen", true, true, false, false, true, true},
      {"rectangle not loaded", false, true, false, true, false, true},
      {"a stage is loading", true, false, false, true, false, true},
      {"paused", true, true, true, true, false, true},
  };
  for (const Case& c : cases) {
    World world(c.loaded ? "" : "fill=0");
    world.LoadData();
    AdsFolder& ads = *GlobalParam::ads();
    // The bottom banner starts visible, so that hiding it and bringing it back can both be seen.
    Set(ads.bottomBanner, true);
    engine::SceneObject& panelObject = AddResumePanel(world, c.existBottom);
    AdsResume& panel = *panelObject.GetComponent<AdsResume>();
    panel.enableShow = c.enableShow;
    panel.ShowOnResume(c.pauseStatus);
    EXPECT_EQ(panelObject.ActiveSelf(), c.shown) << c.what;
    EXPECT_EQ(ads.rectangleBanner->Banner()->IsVisible(), c.shown) << c.what;
    EXPECT_EQ(ads.bottomBanner->Banner()->IsVisible(), c.bottomWhileShown) << c.what;
    // In rows where the panel was not shown this changes nothing, and the same end state must
    // hold.
    panelObject.SetActive(false);
    EXPECT_FALSE(ads.rectangleBanner->Banner()->IsVisible()) << c.what;
    EXPECT_TRUE(ads.bottomBanner->Banner()->IsVisible()) << c.what;
  }
}

TEST(AdsNativeTest, TheHolderKeepsTheDeliveredAdsForTheCollection) {
  struct Case {
    const char* flag;
    // With a latency of 0.5 the answer has not come after two frames, so the holder is still
    // empty, as it is without fill.
    std::size_t count;
  } cases[] = {{"", IMobileNativeAds::kRequestCount}, {"fill=0", 0}, {"latency=0.5", 0}};
  for (const Case& c : cases) {
    World world(c.flag);
    world.LoadData();
    world.Frames(2);
    IMobileNativeAds& native = *GlobalParam::ads()->nativeAds;
    ASSERT_EQ(native.Data().size(), c.count) << c.flag;
    if (c.count == 0) continue;
    engine::SceneObject& button = world.rt.CreateObject("AdPanelButton");
    native.Data()[0]->AddClickListener(button);
    // AddClickListener has put the click target on the button; clicking it must be counted by the
    // ad itself.
    button.GetComponent<engine::NativeAdClickTarget>()->Click();
    EXPECT_EQ(native.Data()[0]->ClickCount(), 1);
  }
}

}  // namespace
