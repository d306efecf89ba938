/*
 * Covers the helpers that walk, change and trim object trees, and the counting of enumeration
 * members. The tree tests build small trees by hand in a bare runtime, call one helper and read
 * the renderers or the child list back. FolderControl does its hiding and trimming during a frame,
 * so its tests step the runtime between changing a folder and looking at it.
 */
#include <gtest/gtest.h>

#include "engine/ParticleSystem.h"
#include "engine/SpriteRenderer.h"
#include "engine/core/Runtime.h"
#include "game/core/ExtensionGamoeObject.h"
#include "game/core/FolderControl.h"
#include "game/core/GlobalParam.h"
#include "game/core/UtilEnum.h"
#include "game/play/ControlSequence.h"

using engine::SceneObject;
using engine::SpriteRenderer;

namespace {

SpriteRenderer& Sprite(SceneObject& o, int order) {
  auto& r = o.AddComponent<SpriteRenderer>();
  r.sortingOrder = order;
  return r;
}

TEST(ExtensionGamoeObjectTest, ChangeAllSortingOrderReturnsTheFirstOldOrderThatIsNotMinusOne) {
  engine::Runtime rt;
  SceneObject& none = rt.CreateObject("none");
  none.AddChild("empty");
  // -1 doubles as the answer for a tree without any renderer.
  EXPECT_EQ(ExtensionGamoeObject::ChangeAllSortingOrder(none, 3), -1);

  SceneObject& own = rt.CreateObject("own");
  auto& ownR = Sprite(own, 5);
  auto& childR = Sprite(own.AddChild("child"), 7);
  // The object's own renderer is asked before its children, so 5 is returned and not 7. The new
  // order still goes to both.
  EXPECT_EQ(ExtensionGamoeObject::ChangeAllSortingOrder(own, 20), 5);
  EXPECT_EQ(ownR.sortingOrder, 20);
  EXPECT_EQ(childR.sortingOrder, 20);

  SceneObject& kids = rt.CreateObject("kids");
  Sprite(kids.AddChild("first"), 7);
  Sprite(kids.AddChild("second"), 9);
  // With no renderer on the object itself, the first child in order decides: 7, not 9.
  EXPECT_EQ(ExtensionGamoeObject::ChangeAllSortingOrder(kids, 1), 7);

  SceneObject& minus = rt.CreateObject("minus");
  // A real order of -1 looks the same as nothing found, so the search goes on and returns the
  // child's 4.
  Sprite(minus, -1);
  Sprite(minus.AddChild("child"), 4);
  EXPECT_EQ(ExtensionGamoeObject::ChangeAllSortingOrder(minus, 0), 4);
}

TEST(ExtensionGamoeObjectTest, GetCurrentSceneFallsBackWithoutALoadedScene) {
  engine::Runtime rt;
  SceneObject& loaded = rt.CreateObject("loaded");
  EXPECT_EQ(&ExtensionGamoeObject::GetCurrentScene(loaded), rt.scenes.GetSceneAt(0));
  EXPECT_EQ(&ExtensionGamoeObject::GetCurrentScene(loaded.AddChild("child")), rt.scenes.GetSceneAt(0))
      << "not a root: the scene at index 0";
  // Takes away the only loaded scene, so there is no index 0 left to fall back on.
  rt.scenes.Unload(*rt.scenes.GetSceneAt(0));
  ASSERT_EQ(rt.scenes.SceneCount(), 0);
  SceneObject& kept = rt.CreateObject("kept");
  EXPECT_EQ(&ExtensionGamoeObject::GetCurrentScene(kept), &rt.scenes.PersistentScene());
}

TEST(ExtensionGamoeObjectTest, GetScriptFromChildLooksAtDirectChildrenOnly) {
  engine::Runtime rt;
  SceneObject& obj = rt.CreateObject("obj");
  // The scripts on the object itself and on the grandchild are decoys that the lookup must pass
  // over.
  obj.AddComponent<FolderControl>();
  obj.AddChild("plain").AddChild("grandchild").AddComponent<FolderControl>();
  EXPECT_EQ(ExtensionGamoeObject::GetScriptFromChild<FolderControl>(obj), nullptr);
  // The first child has no script, so the lookup has to go on to the second.
  auto& found = obj.AddChild("second").AddComponent<FolderControl>();
  EXPECT_EQ(ExtensionGamoeObject::GetScriptFromChild<FolderControl>(obj), &found);
}

TEST(ExtensionGamoeObjectTest, SubtreeWalksReachEveryRenderer) {
  engine::Runtime rt;
  SceneObject& obj = rt.CreateObject("obj");
  auto& a = Sprite(obj, 0);
  SceneObject& fx = obj.AddChild("fx");
  fx.AddComponent<engine::ParticleSystem>();
  auto& b = Sprite(obj.AddChild("b"), 0);
  ExtensionGamoeObject::ChangeAllLayerName(obj, "UI");
  ExtensionGamoeObject::SetAllChildColor(obj, {0, 0, 0, 1});
  EXPECT_EQ(b.sortingLayerName, "UI");
  EXPECT_EQ(a.color, glm::vec4(0, 0, 0, 1));
  EXPECT_EQ(ExtensionGamoeObject::GetFirstSpriteRenderer(obj), &a);
  // Renderers are only disabled, but the fx object with its particle system is removed, so of the
  // two children only b is left.
  ExtensionGamoeObject::SetEnableAllSpriteRendererAndAnimator(obj, false);
  EXPECT_FALSE(a.Enabled());
  EXPECT_FALSE(b.Enabled());
  EXPECT_EQ(obj.ChildCount(), 1) << "particle effects are destroyed when switched off";
}

TEST(FolderControlTest, TrimsTheOldestChildrenOnlyWhileAPlayIsSet) {
  engine::Runtime rt;
  // FolderControl trims only with a ControlSequence set, and that component needs this registry to
  // be there first.
  rt.CreateObject("GlobalParam").AddComponent<GlobalParam>();  // a registry, so the controller loads nothing
  auto& sequence = rt.CreateObject("Sequence").AddComponent<ControlSequence>();
  SceneObject& folder = rt.CreateObject("folder");
  auto& control = folder.AddComponent<FolderControl>();
  control.max = 3;
  for (int i = 0; i < 5; ++i) folder.AddChild("c" + std::to_string(i));
  rt.Step(1.0f / 60);
  EXPECT_EQ(folder.ChildCount(), 5) << "no play controller, no limit";
  control.controlSequence = &sequence;
  rt.Step(1.0f / 60);
  // Five children against a limit of three: the two at the front, c0 and c1, go, and c2 becomes
  // the first.
  ASSERT_EQ(folder.ChildCount(), 3);
  EXPECT_EQ(folder.GetChild(0)->name, "c2");
}

TEST(FolderControlTest, ChildrenOnTheirWayOutDoNotCountAndLiveOnesAreKept) {
  engine::Runtime rt;
  rt.CreateObject("GlobalParam").AddComponent<GlobalParam>();
  auto& sequence = rt.CreateObject("Sequence").AddComponent<ControlSequence>();
  SceneObject& folder = rt.CreateObject("folder");
  auto& control = folder.AddComponent<FolderControl>();
  control.max = 2;
  control.controlSequence = &sequence;
  for (int i = 0; i < 4; ++i) folder.AddChild("c" + std::to_string(i));
  // Two fading out with a delay, as disappearing pieces are: two live children are within the limit.
  rt.Destroy(folder.GetChild(2), 1.0f);
  rt.Destroy(folder.GetChild(3), 1.0f);
  rt.Step(1.0f / 60);
  std::vector<std::string> names;
  // Children still lists objects whose delayed destruction is running, so all four names appear
  // although only c0 and c1 count as live.
  for (SceneObject* child : folder.Children()) names.push_back(child->name);
  EXPECT_EQ(names, (std::vector<std::string>{"c0", "c1", "c2", "c3"}));
  // Now c0, c1 and c4 are live against a limit of two, so c0 goes. Trimming by the length of the
  // list, five, would have removed c0, c1 and c2.
  folder.AddChild("c4");
  rt.Step(1.0f / 60);
  names.clear();
  for (SceneObject* child : folder.Children()) names.push_back(child->name);
  EXPECT_EQ(names, (std::vector<std::string>{"c1", "c2", "c3", "c4"})) << "only the oldest live child goes";
}

TEST(FolderControlTest, HidesAtStartAndEmptiesOnRequest) {
  engine::Runtime rt;
  SceneObject& folder = rt.CreateObject("folder");
  folder.AddChild("a");
  folder.AddChild("b");
  folder.AddComponent<FolderControl>().hideWithStart = true;
  rt.Step(1.0f / 60);
  EXPECT_FALSE(folder.ActiveSelf());
  // The folder is inactive by now, and emptying it must work all the same.
  folder.GetComponent<FolderControl>()->DestroyAllChild();
  // No Step in between: the children are out of the count as soon as the call returns.
  EXPECT_EQ(folder.ChildCount(), 0);
}

TEST(UtilEnumTest, CountsEveryMemberAndDrawsInRange) {
  // The number of members, not the highest value: seven members have the indexes 0 to 6.
  EXPECT_EQ(UtilEnum::GetMax<FolderControl::FolderType>(), 7);
  engine::Runtime rt;
  // A fixed seed makes the 200 draws the same in every run.
  rt.random.Seed(7);
  for (int i = 0; i < 200; ++i) {
    int n = UtilEnum::GetRandomIndex<FolderControl::FolderType>(rt.random);
    EXPECT_GE(n, 0);
    EXPECT_LT(n, 7);
  }
}

}  // namespace
