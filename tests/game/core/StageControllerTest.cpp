#include <gtest/gtest.h>

#include <string>

#include "content/Content.h"
#include "content/StageScenes.h"
#include "engine/SpriteRenderer.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Runtime.h"
#include "game/core/GlobalParam.h"
#include "game/core/StageController.h"
#include "game/data/StageData.h"

namespace {

using Stage = StageDataTypes::StageType;
constexpr float kFrame = 1.0f / 60;

class StageArrival : public ::testing::Test {
 protected:
  StageArrival() {
    rt.Service<engine::AudioService>().UseBackend(engine::AudioBackendKind::Recording);
    content::RegisterContent(rt);
    // Counts the loads, since a request for the map shows that a controller found no registry.
    rt.scenes.Register("Map", [this](engine::Scene&) { ++mapLoads; });
    rt.scenes.Register("GameMain", [](engine::Scene& s) { s.CreateRoot("Sequence"); });
  }
  // Needs a loaded Data scene, as the result of stageData is followed without a null check. Gives
  // null when no controller is entered.
  StageController* Registered() { return GlobalParam::stageData(rt)->loadedStageController.Get(); }

  engine::Runtime rt;
  int mapLoads = 0;
};

TEST_F(StageArrival, ShippedStagesHideRegisterAndSurviveTheSwitchToTheMainScene) {
  struct Case {
    std::string scene;
    Stage type;
    std::string background;
  };
  const Case cases[] = {{"Stage01", Stage::Tsukiji, "bg_Tsukiji"},
                        {"Stage02", Stage::Hokkaido, "bg_Hokkaido"},
                        {"Stage03", Stage::Okinawa, "bg_Okinawa"}};
  rt.scenes.LoadImmediately("Data");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    rt.scenes.LoadImmediately(c.scene, engine::LoadMode::Additive);
    StageController* stage = Registered();
    ASSERT_TRUE(stage);
    EXPECT_EQ(stage->stageType, c.type);
    engine::SceneObject& root = stage->Object();
    EXPECT_FALSE(root.ActiveSelf());
    EXPECT_EQ(root.GetScene(), &rt.scenes.PersistentScene());
    engine::SceneObject* background = root.FindChild("Background");
    ASSERT_TRUE(background);
    auto* art = background->GetComponent<engine::SpriteRenderer>();
    ASSERT_TRUE(art && art->sprite);
    EXPECT_EQ(art->sprite->name, c.background);
    // The same 10.8 by 19.2 units as the screen limits in GlobalParamTest, so the background fills
    // the view exactly.
    EXPECT_NEAR(art->sprite->SizeInUnits().x, 10.8f, 1e-4f);
    EXPECT_NEAR(art->sprite->SizeInUnits().y, 19.2f, 1e-4f);

    // Watches the controller through the switch: a Ref turns false if its object is destroyed,
    // where a plain pointer would dangle.
    engine::Ref<StageController> kept(stage);
    rt.scenes.LoadScene("GameMain");
    rt.Step(kFrame);
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->Object().ActiveInHierarchy());
    EXPECT_EQ(rt.scenes.GetSceneByName(c.scene), nullptr);
    EXPECT_EQ(Registered(), kept.Get());
    // All cases share one runtime, so the stage is removed before the next one arrives.
    rt.Destroy(&kept->Object());
    rt.Step(kFrame);
  }
  EXPECT_EQ(mapLoads, 0);
}

TEST_F(StageArrival, OtherRootsOfAStageSceneAreHiddenAndLostAtTheSwitch) {
  rt.scenes.Register("StageTest", [](engine::Scene& s) {
    s.CreateRoot("Lights");
    s.CreateRoot("Stage").AddComponent<StageController>();
    s.CreateRoot("Belt");
  });
  rt.scenes.LoadImmediately("Data");
  rt.scenes.LoadImmediately("StageTest", engine::LoadMode::Additive);
  engine::Scene* scene = rt.scenes.GetSceneByName("StageTest");
  ASSERT_TRUE(scene);
  engine::Ref<engine::SceneObject> lights = scene->RootObjects().at(0);
  // Stage has already left for the persistent scene, so Belt, created third, now has index 1.
  engine::Ref<engine::SceneObject> belt = scene->RootObjects().at(1);
  EXPECT_FALSE(lights->ActiveSelf());
  EXPECT_FALSE(belt->ActiveSelf());
  rt.scenes.LoadScene("GameMain");
  rt.Step(kFrame);
  EXPECT_FALSE(lights);
  EXPECT_FALSE(belt);
  EXPECT_TRUE(Registered());
}

TEST_F(StageArrival, StageWithoutARegistryRequestsTheMapAndDoesNotRegister) {
  rt.scenes.LoadImmediately("Stage02");
  EXPECT_EQ(mapLoads, 0) << "a plain request waits for the frame";
  rt.Step(kFrame);
  EXPECT_EQ(mapLoads, 1);
  // The registry arrives after the stage has given up, and nothing enters that stage later.
  rt.scenes.LoadImmediately("Data", engine::LoadMode::Additive);
  ASSERT_TRUE(GlobalParam::stageData(rt));
  EXPECT_FALSE(Registered());
}

}  // namespace
