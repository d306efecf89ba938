// Every shipped screen under a notch: with a safe area that leaves out the top and bottom of the screen, the
// controls and texts of each canvas lie inside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "game/core/GlobalParam.h"
#include "game/data/QuestDataCell.h"
#include "game/data/StageData.h"
#include "game/map/MainMap.h"
#include "game/play/PlayWorld.h"
#include "support/Shots.h"

namespace {

// Each test narrows the runtime's safe area before it loads a scene or starts a play, steps frames
// until the screen has settled, and compares the names of the objects that stick out with an empty
// list, so a failure prints the offenders themselves. The list is rebuilt from the loaded scenes
// at every check, which lets one test look at two screens in turn. The area used here keeps y from
// 120 to 1800 over x from 0 to 1080.
const engine::Rect kSafe{0, 120, 1080, 1680};

/// The controls and texts of the screen that lie outside the safe area, by name.
std::vector<std::string> OutsideTheSafeArea(engine::Runtime& rt) {
  std::vector<std::string> out;
  for (int i = 0; i < rt.scenes.SceneCount(); ++i)
    for (engine::SceneObject* root : rt.scenes.GetSceneAt(i)->RootObjects())
      for (engine::Canvas* canvas : root->GetComponentsInChildren<engine::Canvas>()) {
        // A nested canvas also turns up in the search from the root object; its controls are
        // already gathered through its root canvas and would be listed twice.
        if (!canvas->IsRootCanvas()) continue;
        std::vector<engine::SceneObject*> shown;
        for (auto* b : canvas->Object().GetComponentsInChildren<engine::Button>())
          shown.push_back(&b->Object());
        for (auto* l : canvas->Object().GetComponentsInChildren<engine::ScrollList>())
          shown.push_back(&l->Object());
        // Labels and texts count only when they hold text, since an empty one shows nothing
        // wherever its rectangle lies.
        for (auto* l : canvas->Object().GetComponentsInChildren<engine::RichTextLabel>())
          if (!l->text.empty()) shown.push_back(&l->Object());
        for (auto* t : canvas->Object().GetComponentsInChildren<engine::Text>())
          if (!t->text.empty()) shown.push_back(&t->Object());
        for (engine::SceneObject* o : shown) {
          // Pop-ups belong to the world's units, wherever those are; a list's cells scroll past its edges.
          if (engine::SceneObject* misc = canvas->Object().FindChild("Misc");
              misc && o->IsDescendantOf(*misc))
            continue;
          bool scrolled = false;
          // The list's own object is still measured; only what lies beneath it is left out.
          for (auto* list : canvas->Object().GetComponentsInChildren<engine::ScrollList>())
            scrolled = scrolled || (o != &list->Object() && o->IsDescendantOf(list->Object()));
          if (scrolled) continue;
          const engine::Rect r = engine::RectTransform::Of(*o).ScreenRect();
          // One unit of slack on each side: a top edge at y 119 passes and one at 118.5 is
          // reported, and a bottom edge may reach 1801.
          if (r.x < kSafe.x - 1 || r.y < kSafe.y - 1 || r.x + r.width > kSafe.x + kSafe.width + 1 ||
              r.y + r.height > kSafe.y + kSafe.height + 1)
            out.push_back(o->name);
        }
      }
  return out;
}

void Frames(engine::Runtime& rt, int n) {
  for (int i = 0; i < n; ++i) rt.Step(1.0f / 60);
}

// Null while no loaded scene holds a map, which is what the boot test polls for.
MainMap* MapOf(engine::Runtime& rt) {
  for (int i = 0; i < rt.scenes.SceneCount(); ++i)
    for (engine::SceneObject* root : rt.scenes.GetSceneAt(i)->RootObjects())
      if (auto* map = root->GetComponentInChildren<MainMap>()) return map;
  return nullptr;
}

TEST(SafeAreaTest, TheBootAndTheMap) {
  engine::Runtime rt;
  rt.screen.safeArea = kSafe;
  content::RegisterContent(rt);
  rt.scenes.LoadImmediately("Boot");
  Frames(rt, 10);
  EXPECT_EQ(OutsideTheSafeArea(rt), std::vector<std::string>{}) << "the boot";
  test_support::SaveShot(rt, "safe-area-boot");
  // Waits at most 600 steps, ten seconds of game time, and stops at the first frame that has a
  // map.
  for (int i = 0; i < 60 * 10 && !MapOf(rt); ++i) Frames(rt, 1);
  ASSERT_TRUE(MapOf(rt));
  Frames(rt, 2);
  // After a first play the map shows every button.
  GlobalParam::stageData(rt)->GetData(StageDataTypes::StageType::Tsukiji).UpdateHiScore(rt.Prefs(), 100);
  // Loaded again so that the map starts up with the score just saved; the one on screen started
  // before it was there.
  rt.scenes.LoadImmediately("Map");
  Frames(rt, 30);
  EXPECT_EQ(OutsideTheSafeArea(rt), std::vector<std::string>{}) << "the map";
  test_support::SaveShot(rt, "safe-area-map");
}

TEST(SafeAreaTest, ThePlayAndTheUnlock) {
  play_flow_test::PlayWorld w;
  w.rt.screen.safeArea = kSafe;
  // The quest names a stage to get, so the unlock entered further down has something to present.
  auto quest = std::make_shared<QuestDataCell>();
  quest->type = QuestDataCell::QuestType::Stage;
  quest->get_stage = StageDataTypes::StageType::Hokkaido;
  w.StartPlay(quest);
  ASSERT_TRUE(w.RunUntil("Game"));
  w.Seconds(1);
  EXPECT_EQ(OutsideTheSafeArea(w.rt), std::vector<std::string>{}) << "the play";
  test_support::SaveShot(w.rt, "safe-area-play");
  // Goes straight to the unlock instead of playing the quest to its end.
  w.Enter("Get");
  w.Seconds(1);
  EXPECT_EQ(OutsideTheSafeArea(w.rt), std::vector<std::string>{}) << "the unlock";
  test_support::SaveShot(w.rt, "safe-area-get");
}

TEST(SafeAreaTest, TheCollection) {
  engine::Runtime rt;
  rt.screen.safeArea = kSafe;
  content::RegisterContent(rt);
  rt.scenes.LoadImmediately("Data");
  // Additive keeps the Data scene loaded beside the collection.
  rt.scenes.LoadImmediately("Collection", engine::LoadMode::Additive);
  Frames(rt, 10);
  EXPECT_EQ(OutsideTheSafeArea(rt), std::vector<std::string>{}) << "the collection";
  test_support::SaveShot(rt, "safe-area-collection");
}

}  // namespace
