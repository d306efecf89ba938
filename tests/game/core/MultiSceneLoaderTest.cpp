/*
 * Drives the loader that prepares scenes and holds them back. StartLoadingMap, AddAdditive and
 * AddSingle put loads into asyncArray, and StartScene lets them activate together once they are
 * ready. Each test builds a LoaderWorld, whose scenes write their names to arrivals as they
 * activate, so both the moment and the order can be read. The loader's object is inactive after
 * StartLoadingMap and releases nothing until StartScene switches it on.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/StageScenes.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Runtime.h"
#include "game/core/GlobalParam.h"
#include "game/core/LogoAnim.h"
#include "game/core/MultiSceneLoader.h"
#include "game/core/StageController.h"
#include "game/data/StageData.h"

namespace {

using engine::LoadMode;
using Stage = StageDataTypes::StageType;
constexpr float kFrame = 1.0f / 60;

/// The shipped data scene, the shipped stage scenes, and empty scenes that note when they arrive.
class LoaderWorld {
 public:
  LoaderWorld() {
    // Chosen before the Data scene loads, so that sound calls are recorded instead of played.
    rt.Service<engine::AudioService>().UseBackend(engine::AudioBackendKind::Recording);
    content::RegisterContent(rt);
    for (const char* name : {"Map", "GameMain", "Collection", "stage01", "BonusStageX"})
      rt.scenes.Register(name, [this, name](engine::Scene&) { arrivals.push_back(name); });
    // The content brings scenes under these names too. Registered again after RegisterContent,
    // they build the shipped stage and also note their arrival.
    const std::pair<const char*, Stage> stages[] = {
        {"Stage01", Stage::Tsukiji}, {"Stage02", Stage::Hokkaido}, {"Stage03", Stage::Okinawa}};
    // The builder captures the pair by value, because it runs long after this array is gone.
    for (const auto& stage : stages)
      rt.scenes.Register(stage.first, [this, stage](engine::Scene& s) {
        arrivals.push_back(stage.first);
        content::BuildStageScene(s, stage.second);
      });
    rt.scenes.LoadImmediately("Data");
    rt.Step(kFrame);
    // Borrowed from the registry, which owns the manager and survives single loads, so the pointer
    // stays good through a test.
    loader = GlobalParam::multiSceneLoader(rt);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Step(kFrame);
  }
  // A copy sorted by name, so comparisons ignore the order of the loads. A name held twice would
  // show up once here; arrivals reveals such a repeat.
  std::map<std::string, LoadMode> Held() const {
    std::map<std::string, LoadMode> out;
    for (auto& [name, load] : loader->asyncArray) out[name] = load->Mode();
    return out;
  }
  bool LoaderActive() const { return loader->Object().ActiveInHierarchy(); }

  engine::Runtime rt;
  MultiSceneLoader* loader = nullptr;
  std::vector<std::string> arrivals;
};

// The name test is a case-sensitive search anywhere in the name: BonusStageX holds Stage in the
// middle and counts, stage01 does not. A stage loads additively with the main scene as Single;
// another name loads alone as Single, and GameMain is left out.
TEST(MultiSceneLoaderTest, OnlyNamesHoldingStageInThatCaseLoadTheMainSceneToo) {
  struct Case {
    std::string stageName;
    std::map<std::string, LoadMode> held;
    std::vector<std::string> arrivals;  // in activation order
  };
  const Case cases[] = {
      {"Stage01", {{"Stage01", LoadMode::Additive}, {"GameMain", LoadMode::Single}}, {"Stage01", "GameMain"}},
      {"BonusStageX",
       {{"BonusStageX", LoadMode::Additive}, {"GameMain", LoadMode::Single}},
       {"BonusStageX", "GameMain"}},
      {"Collection", {{"Collection", LoadMode::Single}}, {"Collection"}},
      {"stage01", {{"stage01", LoadMode::Single}}, {"stage01"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stageName);
    LoaderWorld world;
    ASSERT_TRUE(world.loader);
    world.loader->StartLoadingMap("GameMain", c.stageName);
    EXPECT_EQ(world.Held(), c.held);
    EXPECT_FALSE(world.LoaderActive());
    world.loader->StartScene();
    world.Frames(3);
    EXPECT_EQ(world.arrivals, c.arrivals);
    // The Single load activates last and removes the stage scene that came before it, so it ends
    // up at index 0.
    EXPECT_EQ(world.rt.scenes.GetSceneAt(0)->Name(), c.arrivals.back());
  }
}

TEST(MultiSceneLoaderTest, HeldLoadsWaitForStartSceneAndAreReleasedTogether) {
  struct Case {
    const char* name;
    int framesBeforeStartScene;
    int framesToRelease;  // after StartScene
  };
  // Loads reach 0.9 at the end of their second frame; the loader sees it in the next one.
  const Case cases[] = {{"ready long before", 30, 1}, {"StartScene at once", 0, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoaderWorld world;
    world.loader->StartLoadingMap("GameMain", "Stage01");
    world.Frames(c.framesBeforeStartScene);
    EXPECT_TRUE(world.arrivals.empty()) << "an inactive loader releases nothing";
    world.loader->StartScene();
    EXPECT_TRUE(world.LoaderActive());
    // Checking one frame short of the release and then one frame later pins the exact frame. For a
    // StartScene at once that means two quiet frames and an arrival in the third.
    world.Frames(c.framesToRelease - 1);
    EXPECT_TRUE(world.arrivals.empty());
    world.Frames(1);
    EXPECT_EQ(world.arrivals, (std::vector<std::string>{"Stage01", "GameMain"}));
    EXPECT_TRUE(world.loader->asyncArray.empty());
    EXPECT_TRUE(world.rt.scenes.PendingNames().empty());
    ASSERT_EQ(world.rt.scenes.SceneCount(), 1);
    // The stage's own scene is gone by now, but its controller had moved to the persistent scene
    // and can still be reached.
    StageController* stage = GlobalParam::stageData(world.rt)->loadedStageController.Get();
    ASSERT_TRUE(stage) << "kept across the switch to the main scene";
    EXPECT_EQ(stage->stageType, Stage::Tsukiji);
  }
}

TEST(MultiSceneLoaderTest, SecondStartLoadingMapJoinsTheHeldSetAndOneReleaseActivatesAll) {
  LoaderWorld world;
  world.loader->StartLoadingMap("GameMain", "Stage01");
  // Long enough for the first pair to be ready, so it has to go on waiting while more loads join.
  world.Frames(3);
  world.loader->StartLoadingMap("GameMain", "Stage02");
  world.loader->AddAdditive("Collection");
  world.Frames(3);
  EXPECT_TRUE(world.arrivals.empty());
  EXPECT_EQ(world.Held(), (std::map<std::string, LoadMode>{{"Stage01", LoadMode::Additive},
                                                           {"GameMain", LoadMode::Single},
                                                           {"Stage02", LoadMode::Additive},
                                                           {"Collection", LoadMode::Additive}}));
  world.loader->StartScene();
  // Every load had at least three frames before StartScene, so a single frame releases all of
  // them.
  world.Frames(1);
  // "GameMain" asked for twice loads once, so nothing is left holding back later loads.
  EXPECT_EQ(world.arrivals, (std::vector<std::string>{"Stage01", "GameMain", "Stage02", "Collection"}));
  EXPECT_TRUE(world.rt.scenes.PendingNames().empty());
  // Stage01 and Stage02 both registered their controller; the later arrival is the one that stays
  // entered.
  EXPECT_EQ(GlobalParam::stageData(world.rt)->loadedStageController->stageType, Stage::Hokkaido);
  world.loader->AddSingle("Map");
  world.loader->StartScene();
  // This load starts only now, so it needs the full three frames.
  world.Frames(3);
  EXPECT_EQ(world.arrivals.back(), "Map") << "the loader works again after a release";
}

// A Ref reads as false once its object is destroyed, so the checks at the end ask for the whole
// object and not just its LogoAnim.
TEST(MultiSceneLoaderTest, StartSceneRemovesTheObjectOfEveryLogoThatIsLeft) {
  LoaderWorld world;
  engine::Runtime& rt = world.rt;
  engine::Ref<engine::SceneObject> shown = &rt.CreateObject("Logo");
  shown->AddComponent<LogoAnim>();
  engine::Ref<engine::SceneObject> kept = &rt.CreateObject("KeptLogo");
  kept->AddComponent<LogoAnim>();
  // Moves this logo out of the loaded scene, so the search must also cover objects kept across
  // loads.
  rt.scenes.KeepAcrossLoads(*kept);
  engine::Ref<engine::SceneObject> folder = &rt.CreateObject("Folder");
  // Makes Inner inactive through its parent. Only the object that carries the logo may go; its
  // parent and its sibling stay.
  folder->SetActive(false);
  engine::Ref<engine::SceneObject> inner = &folder->AddChild("Inner");
  inner->AddComponent<LogoAnim>();
  engine::Ref<engine::SceneObject> sibling = &folder->AddChild("Sibling");
  world.loader->StartScene();
  world.Frames(1);
  EXPECT_FALSE(shown);
  EXPECT_FALSE(kept);
  EXPECT_FALSE(inner) << "inactive ones too";
  EXPECT_TRUE(folder);
  EXPECT_TRUE(sibling);
}

}  // namespace
