// The animation test bench's choice of templates, its trim to the newest pieces, and the debug overlay.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/ParticleSystem.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/play/AnimationBase.h"
#include "game/presentation/AnimationTestManager.h"
#include "game/presentation/ControlUI.h"

namespace {

constexpr float kFrame = 1.0f / 60;
using TestType = AnimationTestManager::TestType;

// Counts the calls the bench makes on the pieces it spawns. The bench builds those pieces itself
// from a template, so the count is static and can be read without holding a piece; a test sets it
// to zero first.
class CountingAnimation : public AnimationBase {
 public:
  void RandomTest(AnimationTestManager* manager) override {
    // A call without a manager is not counted, so the count also shows that the bench passes
    // itself along.
    if (manager) ++calls;
  }
  static inline int calls = 0;
};

// The builder adds nothing, so the piece has no RectTransform and belongs among the scene objects.
engine::TemplateRef Plain(const std::string& name) {
  return engine::MakeTemplate(name, [](engine::SceneObject&) {});
}
// An effect that only the bench removes: no stop action of its own.
engine::TemplateRef Effect(const std::string& name, bool loop) {
  // loop is captured by value, because the builder runs at each spawn, long after Effect has
  // returned.
  return engine::MakeTemplate(name, [loop](engine::SceneObject& root) {
    auto& particles = root.AddComponent<engine::ParticleSystem>();
    particles.loop = loop;
    particles.duration = 0.5f;
    particles.startLifetime = 0.25f;
  });
}

class BenchTest : public ::testing::Test {
 protected:
  // Builds the folders and the bench but steps no frame, so a test can still change settings. The
  // preset folder has a single point, which makes the spawn position certain. It also sets objects
  // and ui, so it has to run before Spawned or any use of those two.
  AnimationTestManager& Make(TestType type, int index, std::vector<engine::TemplateRef> templates) {
    engine::SceneObject& preset = rt.CreateObject("Preset");
    preset.AddChild("A").transform.SetLocalPosition({2, 3, 0});
    objects = &rt.CreateObject("Objects");
    engine::SceneObject& canvas = rt.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    ui = &engine::RectTransform::CreateChild(canvas, "UI");
    auto& m = rt.CreateObject("Bench").AddComponent<AnimationTestManager>();
    m.testType = type;
    m.orderIndex = index;
    m.presetFolderTransform = &preset;
    m.objFolderTransform = objects;
    m.uiFolderRectTransform = ui;
    m.particleArray = std::move(templates);
    return m;
  }
  // The templates of the first `spawns` spawns, one a second, read from the newest child of the parent.
  std::vector<std::string> Spawned(int spawns) {
    // Each pass is 60 frames: the first brings the spawn, the other 59 carry the bench to just
    // before the next one. The name is copied at once, since a piece may be trimmed later. At
    // least one scene object must exist by the first read, or back() would have nothing to return.
    std::vector<std::string> names;
    for (int i = 0; i < spawns; ++i) {
      rt.Step(kFrame);
      names.push_back(objects->Children().back()->name);
      for (int f = 1; f < 60; ++f) rt.Step(kFrame);
    }
    return names;
  }

  engine::Runtime rt;
  engine::SceneObject* objects = nullptr;
  engine::RectTransform* ui = nullptr;
};

TEST_F(BenchTest, OrderCyclesThroughTheTemplatesFromItsIndex) {
  using Names = std::vector<std::string>;
  Make(TestType::Order, 0, {Plain("T0"), Plain("T1"), Plain("T2")});
  EXPECT_EQ(Spawned(5), (Names{"T0", "T1", "T2", "T0", "T1"}));
}

TEST_F(BenchTest, FixedUsesItsIndexModuloTheCountAndANegativeIndexAsZero) {
  using Names = std::vector<std::string>;
  // 5 modulo 3 is 2, and the bench writes the reduced index back, as the check of orderIndex
  // shows.
  AnimationTestManager& m = Make(TestType::Fixed, 5, {Plain("T0"), Plain("T1"), Plain("T2")});
  EXPECT_EQ(Spawned(3), (Names{"T2", "T2", "T2"}));
  EXPECT_EQ(m.orderIndex, 2);
  // In C++ -4 % 3 is -1, which would be no valid index, so a negative one has to be caught
  // separately.
  m.orderIndex = -4;
  EXPECT_EQ(Spawned(2), (Names{"T0", "T0"}));
}

TEST_F(BenchTest, RandomDrawsEveryTemplateAndNoOther) {
  Make(TestType::Random, 0, {Plain("T0"), Plain("T1"), Plain("T2")});
  std::set<std::string> seen;
  // Forty even draws would miss a given one of three templates with a chance of (2/3)^40, about
  // one in eleven million.
  for (const std::string& name : Spawned(40)) seen.insert(name);
  EXPECT_EQ(seen, (std::set<std::string>{"T0", "T1", "T2"}));
}

TEST_F(BenchTest, SpawnsSceneObjectsAtAPointAndInterfaceElementsUnderTheirFolder) {
  CountingAnimation::calls = 0;
  auto uiPiece = engine::MakeTemplate("Panel", [](engine::SceneObject& root) {
    // The RectTransform is what marks the piece as an interface element and sends it to the UI
    // folder.
    engine::RectTransform::Of(root);
    root.AddComponent<CountingAnimation>();
  });
  Make(TestType::Order, 0, {Plain("Thing"), uiPiece});
  // On the second pass the panel goes to the other folder, so Spawned reads "Thing" again; the
  // names are not used here.
  Spawned(2);
  ASSERT_EQ(objects->Children().size(), 1u);
  EXPECT_EQ(objects->Children()[0]->transform.Position(), glm::vec3(2, 3, 0));
  ASSERT_EQ(ui->Object().Children().size(), 1u);
  EXPECT_EQ(ui->Object().Children()[0]->name, "Panel");
  // Of the two pieces only the panel carries an animation, hence one call.
  EXPECT_EQ(CountingAnimation::calls, 1);
}

TEST_F(BenchTest, EachParentKeepsOnlyTheNewestDispMax) {
  // With no templates nothing is spawned, so the one step below shows the trimming alone.
  AnimationTestManager& m = Make(TestType::Order, 0, {});
  // Refs are kept because the step destroys some of these objects, and plain pointers to them
  // would dangle.
  std::vector<engine::Ref<engine::SceneObject>> pieces, uiPieces;
  for (int i = 0; i < 5; ++i) {
    pieces.emplace_back(&rt.CreateObject("Piece", objects));
    uiPieces.emplace_back(&engine::RectTransform::CreateChild(ui->Object(), "Panel").Object());
  }
  rt.Step(kFrame);
  for (const auto* parent : {&pieces, &uiPieces}) {
    EXPECT_FALSE((*parent)[0] || (*parent)[1]) << "the two oldest go";
    EXPECT_TRUE((*parent)[2] && (*parent)[3] && (*parent)[4]);
  }
  // The list of pieces to remove must hold nothing once the step is over.
  EXPECT_TRUE(m.removeArray.empty());
}

TEST_F(BenchTest, AnEffectThatDoesNotLoopEndsByItsTimer) {
  Make(TestType::Fixed, 0, {Effect("Once", false)});
  rt.Step(kFrame);
  engine::Ref<engine::SceneObject> once(objects->Children().back());
  // The spawn plus 44 steps is just short of the 45 frames that make 0.75 s, and the two steps
  // after the check go just past them.
  for (int f = 0; f < 44; ++f) rt.Step(kFrame);
  EXPECT_TRUE(once);
  for (int f = 0; f < 2; ++f) rt.Step(kFrame);  // its duration and lifetime are 0.75 s
  EXPECT_FALSE(once);
}

TEST_F(BenchTest, ALoopingEffectOutlivesItsTimerUntilItIsTheOldestBeyondDispMax) {
  Make(TestType::Fixed, 0, {Effect("Loop", true)});
  rt.Step(kFrame);
  engine::Ref<engine::SceneObject> loop(objects->Children().back());
  // With the step above this makes 179 frames, with spawns at frames 1, 61 and 121. Two more steps
  // reach frame 181 and the fourth spawn.
  for (int f = 0; f < 3 * 60 - 2; ++f) rt.Step(kFrame);
  EXPECT_TRUE(loop) << "three copies, the oldest still there";
  EXPECT_EQ(objects->Children().size(), 3u);
  for (int f = 0; f < 2; ++f) rt.Step(kFrame);
  EXPECT_FALSE(loop) << "the fourth spawn pushes it out";
}

TEST(ControlUITest, WritesMemoryTimeAndScreenAndLeavesTheFourthLabel) {
  engine::Runtime rt;
  rt.screen.Resize(720, 1280);
  engine::SceneObject& obj = rt.CreateObject("Overlay");
  auto& ui = obj.AddComponent<ControlUI>();
  engine::Text* labels[4];
  for (auto*& label : labels) label = &rt.CreateObject("Label", &obj).AddComponent<engine::Text>();
  labels[3]->text = "untouched";
  ui.text1 = labels[0];
  ui.text2 = labels[1];
  ui.text3 = labels[2];
  ui.text4 = labels[3];
  // Thirty steps of a sixtieth are half a second, the 0.5 expected below.
  for (int i = 0; i < 30; ++i) rt.Step(kFrame);
  // The memory figures differ from run to run, so only their form is checked: two percentages with
  // one decimal each.
  EXPECT_TRUE(std::regex_match(labels[0]->text, std::regex(R"(\(\d+\.\d%\),\(\d+\.\d%\))")))
      << labels[0]->text;
  EXPECT_EQ(labels[1]->text, "Time:0.5");
  EXPECT_EQ(labels[2]->text, "Screen:720,1280");
  EXPECT_EQ(labels[3]->text, "untouched");
}

}  // namespace
