// The kept world pose follows every change above it, and lookups by type find bases and side classes.
#include <gtest/gtest.h>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/Runtime.h"

namespace {

// The world matrix worked out from scratch, as the reference for the kept one.
glm::mat4 FromScratch(const engine::Transform& t) {
  glm::mat4 m = t.LocalMatrix();
  for (const engine::Transform* p = t.Parent(); p; p = p->Parent()) m = p->LocalMatrix() * m;
  return m;
}

void ExpectNear(glm::vec3 a, glm::vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(TransformCache, FollowsChangesAboveAndMoves) {
  engine::Runtime rt;
  engine::SceneObject& a = rt.CreateObject("a");
  engine::SceneObject& b = a.AddChild("b");
  engine::SceneObject& c = b.AddChild("c");
  engine::SceneObject& other = rt.CreateObject("other");
  c.transform.SetLocalPosition({1, 0, 0});
  ExpectNear(c.transform.Position(), {1, 0, 0});  // kept from here on

  a.transform.SetLocalPosition({10, 0, 0});
  ExpectNear(c.transform.Position(), {11, 0, 0});
  b.transform.SetLocalEulerAngles({0, 0, 90});
  ExpectNear(c.transform.Position(), {10, 1, 0});
  a.transform.SetLocalScale({2, 2, 2});
  ExpectNear(c.transform.Position(), {10, 2, 0});
  ExpectNear(c.transform.LossyScale(), {2, 2, 2});
  ExpectNear(c.transform.InverseTransformPoint(c.transform.Position()), {0, 0, 0});

  // Reading a parent first, then changing a grandparent, still reaches the grandchild.
  (void)b.transform.Position();
  a.transform.SetLocalPosition({0, 0, 0});
  ExpectNear(c.transform.Position(), {0, 2, 0});

  other.transform.SetLocalPosition({0, 5, 0});
  c.SetParent(&other, false);
  ExpectNear(c.transform.Position(), {1, 5, 0});
  c.SetParent(&b, true);
  ExpectNear(c.transform.Position(), {1, 5, 0});
  glm::mat4 scratch = FromScratch(c.transform);
  for (int i = 0; i < 4; ++i) ExpectNear(glm::vec3(c.transform.LocalToWorld()[i]), glm::vec3(scratch[i]));

  // An instantiated copy placed under a parent that has already been read.
  engine::Template piece("piece", [](engine::SceneObject& root) {
    root.AddChild("tip").transform.SetLocalPosition({0, 1, 0});
    (void)root.FindChild("tip")->transform.Position();
  });
  engine::SceneObject& copy = rt.Instantiate(piece, &other);
  ExpectNear(copy.FindChild("tip")->transform.Position(), {0, 6, 0});
}

struct Base : engine::Component {};
struct Derived final : Base {};
struct Listener : engine::Component, engine::AnimationEventReceiver {
  int padding[3] = {};
  void OnAnimationEvent(const std::string&) override {}
};

TEST(ComponentCast, MatchesDynamicCastForBasesAndSideClasses) {
  engine::Runtime rt;
  engine::SceneObject& o = rt.CreateObject("o");
  Derived& derived = o.AddComponent<Derived>();
  Listener& listener = o.AddComponent<Listener>();
  for (int round = 0; round < 2; ++round) {  // worked out, then kept
    EXPECT_EQ(o.GetComponent<Base>(), &derived);
    EXPECT_EQ(o.GetComponent<Listener>(), &listener);
    EXPECT_EQ(engine::ComponentCast<engine::AnimationEventReceiver>(&listener),
              static_cast<engine::AnimationEventReceiver*>(&listener));
    EXPECT_EQ(engine::ComponentCast<engine::AnimationEventReceiver>(&derived), nullptr);
    EXPECT_EQ(engine::ComponentCast<Derived>(static_cast<engine::Component*>(&listener)), nullptr);
  }
  EXPECT_EQ(o.GetComponents<engine::Component>().size(), 2u);
}

}  // namespace
