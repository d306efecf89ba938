#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/core/Runtime.h"

using engine::Ref;
using engine::Runtime;
using engine::SceneObject;

namespace {
constexpr float kFrame = 1.0f / 60;

TEST(Destroy, HandlesToDestroyedObjectsAndComponentsReadAsNone) {
  Runtime rt;
  SceneObject& obj = rt.CreateObject("obj");
  SceneObject& child = obj.AddChild("child");
  auto& cam = child.AddComponent<engine::Camera>();
  Ref<SceneObject> objRef = &obj, childRef = &child;
  Ref<engine::Camera> camRef = &cam;
  rt.Destroy(&obj);
  EXPECT_TRUE(objRef) << "still there until the end of the frame";
  rt.Step(kFrame);
  EXPECT_FALSE(objRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(camRef);
  // A new object may reuse the slot; the old handle must not see it.
  SceneObject& fresh = rt.CreateObject("fresh");
  EXPECT_FALSE(objRef);
  EXPECT_EQ(Ref<SceneObject>(&fresh).Get(), &fresh);
}

TEST(Destroy, ArrowThroughAHandleThatReadsNoneStopsADebugBuild) {
  Runtime rt;
  Ref<SceneObject> gone = &rt.CreateObject("gone");
  rt.Destroy(gone.Get());
  rt.Step(kFrame);
  const char* fix = "handle that reads none .never set, or its target was destroyed.: test the handle first";
  EXPECT_DEBUG_DEATH((void)gone->name, fix);
  EXPECT_DEBUG_DEATH((void)Ref<engine::Camera>()->depth, fix);
  EXPECT_EQ(gone.Get(), nullptr) << "Get stays the unchecked read";
}

TEST(Destroy, SiblingIndicesLeaveOutSiblingsWhoseDestructionIsDue) {
  // Five children, two of them due to go; `moved` is set to `to` (counted among the three that stay).
  struct Case {
    const char* moved;
    int to;
    std::vector<std::string> order;  // the staying children afterwards
  };
  const Case cases[] = {
      {"c", 1, {"a", "c", "e"}},   // its own index: nothing moves
      {"a", 0, {"a", "c", "e"}},   //
      {"e", 2, {"a", "c", "e"}},   //
      {"a", 1, {"c", "a", "e"}},   //
      {"e", 0, {"e", "a", "c"}},   //
      {"a", 9, {"c", "e", "a"}},   // past the end: last
      {"c", -3, {"c", "a", "e"}},  // below 0: first
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.moved) + " to " + std::to_string(k.to));
    Runtime rt;
    SceneObject& parent = rt.CreateObject("parent");
    for (const char* name : {"a", "b", "c", "d", "e"}) parent.AddChild(name);
    rt.Destroy(parent.FindChild("b"));
    rt.Destroy(parent.FindChild("d"));
    SceneObject& moved = *parent.FindChild(k.moved);
    moved.SetSiblingIndex(k.to);
    std::vector<std::string> order;
    for (SceneObject* child : parent.Children()) order.push_back(child->name);
    EXPECT_EQ(order, k.order);
    EXPECT_EQ(moved.SiblingIndex(), std::clamp(k.to, 0, 2));
  }
}

TEST(Destroy, PendingObjectIsGoneForSearchesAndCountsAtOnce) {
  Runtime rt;
  SceneObject& folder = rt.CreateObject("folder");
  SceneObject& a = folder.AddChild("a");
  folder.AddChild("b");
  rt.Destroy(&a);
  EXPECT_EQ(folder.ChildCount(), 1);
  EXPECT_EQ(folder.GetChild(0)->name, "b");
  EXPECT_EQ(rt.Find("a"), nullptr);
  EXPECT_NE(rt.Find("b"), nullptr);
}

TEST(Destroy, DelayedDestructionCountsScaledTime) {
  Runtime rt;
  Ref<SceneObject> obj = &rt.CreateObject("obj");
  rt.Destroy(obj.Get(), 0.5f);
  for (int i = 0; i < 29; ++i) rt.Step(kFrame);
  EXPECT_TRUE(obj);
  EXPECT_EQ(obj->Parent(), nullptr);
  EXPECT_NE(rt.Find("obj"), nullptr) << "visible until its delay has run out";
  rt.time.timeScale = 0;
  for (int i = 0; i < 10; ++i) rt.Step(kFrame);
  EXPECT_TRUE(obj) << "a paused game does not count down";
  rt.time.timeScale = 1;
  rt.Step(kFrame);
  rt.Step(kFrame);
  EXPECT_FALSE(obj);
}

TEST(Destroy, ComponentAloneGoesAndItsObjectStays) {
  Runtime rt;
  SceneObject& obj = rt.CreateObject("obj");
  auto& cam = obj.AddComponent<engine::Camera>();
  Ref<engine::Camera> ref = &cam;
  rt.Destroy(&cam);
  EXPECT_EQ(obj.GetComponent<engine::Camera>(), nullptr);
  rt.Step(kFrame);
  EXPECT_FALSE(ref);
  EXPECT_EQ(rt.Find("obj"), &obj);
}

TEST(Tree, ReparentKeepsWorldPoseOrLocalPose) {
  Runtime rt;
  SceneObject& a = rt.CreateObject("a");
  a.transform.SetPosition({10, 0, 0});
  a.transform.SetLocalEulerAngles({0, 0, 90});
  SceneObject& b = rt.CreateObject("b");
  b.transform.SetPosition({11, 0, 0});
  b.SetParent(&a, true);
  EXPECT_NEAR(b.transform.Position().x, 11, 1e-5);
  EXPECT_NEAR(b.transform.LocalPosition().y, -1, 1e-5);
  SceneObject& c = rt.CreateObject("c");
  c.transform.SetLocalPosition({1, 0, 0});
  c.SetParent(&a, false);
  EXPECT_NEAR(c.transform.Position().x, 10, 1e-5);
  EXPECT_NEAR(c.transform.Position().y, 1, 1e-5);
  c.SetAsFirstSibling();
  EXPECT_EQ(a.GetChild(0), &c);
  EXPECT_EQ(c.SiblingIndex(), 0);
  c.SetAsLastSibling();
  EXPECT_EQ(a.GetChild(1), &c);
}

TEST(Tree, HalfTurnAboutTheVerticalAxisMirrorsX) {
  Runtime rt;
  SceneObject& piece = rt.CreateObject("piece");
  SceneObject& tip = piece.AddChild("tip");
  tip.transform.SetLocalPosition({1, 2, 0});
  piece.transform.SetLocalEulerAngles({0, 180, 0});
  glm::vec3 p = tip.transform.Position();
  EXPECT_NEAR(p.x, -1, 1e-5);
  EXPECT_NEAR(p.y, 2, 1e-5);
}

TEST(Tree, ComponentLookupMatchesBaseClassesAndSkipsInactiveUnlessAsked) {
  struct Base : engine::Component {};
  struct Derived : Base {};
  Runtime rt;
  SceneObject& root = rt.CreateObject("root");
  SceneObject& off = root.AddChild("off");
  off.AddComponent<Derived>();
  off.SetActive(false);
  SceneObject& on = root.AddChild("on");
  auto& d = on.AddComponent<Derived>();
  EXPECT_EQ(root.GetComponentInChildren<Base>(), &d);
  EXPECT_EQ(root.GetComponentsInChildren<Base>(true).size(), 2u);
  EXPECT_EQ(on.GetComponentInParent<Base>(), &d);
  EXPECT_EQ(root.FindChild("on"), &on);
}

// The in-place walks see what the copies see, and a change of the walked list is caught, not undefined.
TEST(Destroy, InPlaceWalksLeaveOutThePendingAndCatchAChangeOfTheList) {
  Runtime rt;
  SceneObject& parent = rt.CreateObject("parent");
  for (const char* name : {"a", "b", "c", "d"}) parent.AddChild(name);
  rt.Destroy(parent.GetChild(1));
  rt.Destroy(parent.GetChild(2));  // "d": the list already leaves "b" out
  std::vector<SceneObject*> walked;
  for (SceneObject* child : parent.WalkChildren()) walked.push_back(child);
  EXPECT_EQ(walked, parent.Children());
  ASSERT_EQ(walked.size(), 2u);
  EXPECT_EQ(walked[1]->name, "c");

  EXPECT_DEBUG_DEATH(
      {
        for (SceneObject* child : parent.WalkChildren()) child->Parent()->AddChild("more");
      },
      "the children changed during WalkChildren");
  parent.AddComponent<engine::Camera>();
  EXPECT_DEBUG_DEATH(parent.AnyComponent<engine::Component>([&](engine::Component&) {
    parent.AddComponent<engine::Camera>();
    return false;
  }),
                     "the components changed during AnyComponent");
}

}  // namespace
