/*
 * Checks what the Data scene brings up: the stored version test, the managers gathered below the
 * registry, the scenes requested when no registry exists, and the limits taken from the main
 * camera. The fixture registers the content with its own runtime, and LoadData loads Data and
 * steps one frame, after which the accessors can be asked. The tests outside the fixture need no
 * Data scene and try the power-of-two, mute, language and interstitial rules directly.
 */
#include <gtest/gtest.h>

#include "content/Content.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "game/core/GlobalParam.h"
#include "game/core/MyDebug.h"
#include "game/core/PlayerMisc.h"

namespace {
constexpr float kFrame = 1.0f / 60;

class GlobalParamTest : public ::testing::Test {
 protected:
  GlobalParamTest() { content::RegisterContent(rt); }
  void LoadData() {
    rt.scenes.LoadImmediately("Data", engine::LoadMode::Single);
    rt.Step(kFrame);
  }
  engine::Runtime rt;
  // Exists before the Data scene loads, so lines written during the load are caught; Clear starts
  // a new window.
  engine::LogCapture log;
};

TEST_F(GlobalParamTest, FirstLaunchLogsZeroToOneAndStoresTheVersion) {
  LoadData();
  EXPECT_TRUE(log.Contains("Data Version: 0 -> 1"));
  EXPECT_EQ(rt.Prefs().GetInt("DataVersion"), 1);
  ASSERT_TRUE(GlobalParam::isReady(rt));
  EXPECT_NE(GlobalParam::playerMisc(rt), nullptr);
  EXPECT_NE(GlobalParam::debugData(rt), nullptr);
}

TEST_F(GlobalParamTest, OtherStoredVersionWipesEverythingSameVersionKeepsIt) {
  struct Case {
    int stored;
    bool wiped;
  } cases[] = {{2, true}, {0, true}, {1, false}};
  for (auto& c : cases) {
    // The version check runs once per launch, so each case needs its own runtime, with the stored
    // values in place before Data loads.
    engine::Runtime fresh;
    content::RegisterContent(fresh);
    fresh.Prefs().SetInt("DataVersion", c.stored);
    fresh.Prefs().SetInt("PlayCount1", 4);
    fresh.Prefs().SetInt("Quest2", 1);
    engine::LogCapture lines;
    fresh.scenes.LoadImmediately("Data", engine::LoadMode::Single);
    EXPECT_TRUE(lines.Contains("Data Version: " + std::to_string(c.stored) + " -> 1"));
    // A higher version wipes just as a lower one does: 2 and 0 both differ from 1, so PlayCount1
    // and Quest2 vanish, while a stored 1 leaves them alone.
    EXPECT_EQ(fresh.Prefs().HasKey("PlayCount1"), !c.wiped) << c.stored;
    EXPECT_EQ(fresh.Prefs().HasKey("Quest2"), !c.wiped) << c.stored;
    EXPECT_EQ(fresh.Prefs().GetInt("DataVersion"), 1);
  }
}

TEST_F(GlobalParamTest, RegistryGathersRootsKeepsThemAndASecondDataSceneRemovesItself) {
  LoadData();
  GlobalParam* first = GlobalParam::instance(rt);
  PlayerMisc* misc = GlobalParam::playerMisc(rt);
  // The manager hangs below the registry's object, where the lookup of direct children finds it
  // and where it lives on with the registry.
  EXPECT_EQ(misc->Object().Parent(), &first->Object());
  // Drops the line from the first load, so the check below sees only what the second load writes.
  log.Clear();
  rt.scenes.LoadImmediately("Data", engine::LoadMode::Additive);
  rt.Step(kFrame);
  EXPECT_EQ(GlobalParam::instance(rt), first);
  EXPECT_EQ(GlobalParam::playerMisc(rt), misc);
  EXPECT_FALSE(log.Contains("Data Version")) << "the check runs once per launch";
  // LoadScene only places a request that the next Step carries out, unlike LoadImmediately.
  rt.scenes.LoadScene("Data", engine::LoadMode::Single);
  rt.Step(kFrame);
  EXPECT_EQ(GlobalParam::instance(rt), first) << "the registry survives single loads";
}

TEST_F(GlobalParamTest, LookupFindsOnlyDirectChildren) {
  rt.scenes.Register("Deep", [](engine::Scene& s) {
    engine::SceneObject& root = s.CreateRoot("GlobalParam");
    root.AddComponent<GlobalParam>();
    root.AddChild("folder").AddChild("misc").AddComponent<PlayerMisc>();
  });
  rt.scenes.LoadImmediately("Deep");
  // Readiness needs only the registry itself. The misc object sits two levels below the root,
  // inside folder, so its accessor still gives null.
  EXPECT_TRUE(GlobalParam::isReady(rt));
  EXPECT_EQ(GlobalParam::playerMisc(rt), nullptr);
}

TEST_F(GlobalParamTest, AManagerWhoseDestructionIsDueIsNotHandedOut) {
  LoadData();
  PlayerMisc* misc = GlobalParam::playerMisc(rt);
  ASSERT_TRUE(misc);
  rt.Destroy(&misc->Object());
  // Asked before the next Step, while the destruction is still due, so a slot filled earlier must
  // already refuse its old object.
  EXPECT_EQ(GlobalParam::playerMisc(rt), nullptr) << "due in this frame: the slot searches again";
  engine::SceneObject& other = GlobalParam::instance(rt)->Object().AddChild("OtherMisc");
  PlayerMisc& replacement = other.AddComponent<PlayerMisc>();
  // The replacement sits under a different object name, so the lookup goes by component type.
  EXPECT_EQ(GlobalParam::playerMisc(rt), &replacement);
  rt.Step(kFrame);
  EXPECT_EQ(GlobalParam::playerMisc(rt), &replacement);
}

TEST_F(GlobalParamTest, NoRegistryAccessorsGiveNoneAndTheGuardRequestsMapAndData) {
  EXPECT_FALSE(GlobalParam::isReady(rt));
  EXPECT_EQ(GlobalParam::playerMisc(rt), nullptr);
  bool mapLoaded = false;
  // Registered here as an empty scene, so that the request only sets a flag.
  rt.scenes.Register("Map", [&](engine::Scene&) { mapLoaded = true; });
  // With no registry the call requests both scenes, and both arrive in the next frame, Map at
  // index 0.
  GlobalParam::CheckLoadDataScene(rt);
  rt.Step(kFrame);
  EXPECT_TRUE(mapLoaded);
  EXPECT_TRUE(GlobalParam::isReady(rt));
  EXPECT_EQ(rt.scenes.GetSceneAt(0)->Name(), "Map");
}

TEST_F(GlobalParamTest, ScreenLimitsComeFromTheMainCamera) {
  rt.scenes.LoadImmediately("Data", engine::LoadMode::Single);
  auto& camera = rt.CreateObject("Main Camera").AddComponent<engine::Camera>();
  camera.isMain = true;
  camera.GetTransform().SetPosition({0, 0, -10});
  rt.Step(kFrame);
  // The camera stands at x 0 and y 0, so the limits lie evenly around the origin: limit1 is the
  // corner at -5.4 and -9.6, and limitSize is twice those distances, 10.8 by 19.2.
  EXPECT_NEAR(GlobalParam::limit1(rt).x, -5.4f, 1e-4);
  EXPECT_NEAR(GlobalParam::limit1(rt).y, -9.6f, 1e-4);
  EXPECT_NEAR(GlobalParam::limitSize(rt).x, 10.8f, 1e-4);
  EXPECT_NEAR(GlobalParam::limitSize(rt).y, 19.2f, 1e-4);
}

// The cases give the largest power of two that is not above n, with 64 as the floor: 1920 gives
// 1024, 2560 gives 2048, and 0 is lifted to 64.
TEST(GlobalParamStatics, MinimumPowerOfTwo) {
  std::pair<int, int> cases[] = {{0, 64},      {127, 64},    {128, 128},   {255, 128},
                                 {1080, 1024}, {1920, 1024}, {2048, 2048}, {2560, 2048}};
  for (auto [n, expected] : cases) EXPECT_EQ(GlobalParam::GetMinimumPower2(n), expected) << n;
}

TEST(MyDebugTest, SoundSwitches) {
  struct Case {
    MyDebug::SoundType type;
    bool noBGM, noSE;
  } cases[] = {{MyDebug::SoundType::None, false, false},
               {MyDebug::SoundType::NothingAll, true, true},
               {MyDebug::SoundType::NoBGM, true, false},
               {MyDebug::SoundType::NoSE, false, true}};
  // One object takes each value in turn, so the switches must read soundType at every call.
  MyDebug debug;
  for (auto& c : cases) {
    debug.soundType = c.type;
    EXPECT_EQ(debug.noBGM(), c.noBGM);
    EXPECT_EQ(debug.noSE(), c.noSE);
  }
}

TEST(MyDebugTest, LanguageFollowsTheOverrideElseTheDevice) {
  engine::Runtime rt;
  auto& debug = rt.CreateObject("debug").AddComponent<MyDebug>();
  EXPECT_EQ(debug.changeLang, engine::SystemLanguage::Japanese) << "release value set at wake";
  rt.app.systemLanguage = engine::SystemLanguage::English;
  EXPECT_TRUE(debug.isJP());
  // Unknown means no override, so the answer now follows the device: false while it is English,
  // true once it is Japanese.
  debug.changeLang = engine::SystemLanguage::Unknown;
  EXPECT_FALSE(debug.isJP());
  rt.app.systemLanguage = engine::SystemLanguage::Japanese;
  EXPECT_TRUE(debug.isJP());
  debug.changeLang = engine::SystemLanguage::English;
  EXPECT_FALSE(debug.isJP());
}

// The question comes before each count. After three calls of UpdatePlayEnd the answer turns true,
// and it stays true after the fourth until ResetInterstitial.
TEST(PlayerMiscTest, InterstitialDueFromTheMaximum) {
  PlayerMisc misc;
  bool expected[] = {false, false, false, true, true};
  for (bool due : expected) {
    EXPECT_EQ(misc.isPlayInterstitial(), due) << misc.interstitialCount;
    misc.UpdatePlayEnd();
  }
  misc.ResetInterstitial();
  EXPECT_FALSE(misc.isPlayInterstitial());
}

}  // namespace
