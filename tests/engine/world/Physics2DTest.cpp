/*
 * Runs point and ray queries against box colliders, and the motion of rigid bodies, on a real
 * engine Runtime. The fixture owns one Runtime, and gtest builds a new fixture for each test, so
 * colliders do not carry over between tests. Most point queries are compared as lists of object
 * names, which checks their order too. Table tests build a Runtime per row instead. Queries run
 * straight after a change; rt.Step is called where deletion or movement over time matters.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/world/BoxCollider2D.h"
#include "engine/world/Physics2D.h"
#include "engine/world/Rigidbody2D.h"

namespace {

using engine::BoxCollider2D;
using engine::LayerMask;
using engine::Physics2D;

class Physics2DTest : public ::testing::Test {
 protected:
  // The position is local, so with a parent it is relative to that parent. The returned collider
  // leads back to its object through Object().
  BoxCollider2D& Box(const std::string& name, glm::vec2 pos, glm::vec2 size = {1, 1},
                     engine::SceneObject* parent = nullptr) {
    auto& obj = rt.CreateObject(name, parent);
    obj.transform.SetLocalPosition({pos, 0});
    return obj.AddComponent<BoxCollider2D>(size);
  }
  // Keeps the order in which OverlapPointAll returns the colliders, so comparing with a list
  // checks that order too.
  std::vector<std::string> NamesAt(glm::vec2 p, LayerMask mask = LayerMask::All()) {
    std::vector<std::string> names;
    for (BoxCollider2D* c : physics().OverlapPointAll(p, mask)) names.push_back(c->Object().name);
    return names;
  }
  Physics2D& physics() { return rt.Service<Physics2D>(); }

  engine::Runtime rt;
};

// The unscaled box reaches 0.5 from its centre. At 45 degrees and scale 2 a tip lies sqrt(0.5) * 2
// = 1.414 out: 1.4 is inside, 1.45 is not. The offset is turned and scaled with the object: (1, 0)
// turned 90 degrees becomes (0, 1), and with x scale -1 it becomes (-1, 0).
TEST_F(Physics2DTest, RotatedAndScaledBoxesContainTheRightPoints) {
  struct Case {
    const char* name;
    float degrees;
    glm::vec3 scale;
    glm::vec2 offset;
    glm::vec2 point;
    bool inside;
  } cases[] = {
      {"corner of the plain box", 0, {1, 1, 1}, {0, 0}, {0.5f, 0.5f}, true},
      {"past the plain box", 0, {1, 1, 1}, {0, 0}, {0.6f, 0}, false},
      // Turned 45 degrees, the unit box reaches sqrt(0.5) along the axes but not into its old corners.
      {"45: along x", 45, {1, 1, 1}, {0, 0}, {0.7f, 0}, true},
      {"45: old corner", 45, {1, 1, 1}, {0, 0}, {0.45f, 0.45f}, false},
      {"45: just past the tip", 45, {1, 1, 1}, {0, 0}, {0.72f, 0}, false},
      {"scale 2: inside", 0, {2, 2, 1}, {0, 0}, {0.9f, -0.9f}, true},
      {"scale 2: outside", 0, {2, 2, 1}, {0, 0}, {1.1f, 0}, false},
      {"45 and scale 2: along y", 45, {2, 2, 1}, {0, 0}, {0, 1.4f}, true},
      {"45 and scale 2: past the tip", 45, {2, 2, 1}, {0, 0}, {0, 1.45f}, false},
      {"45 and scale 2: old corner", 45, {2, 2, 1}, {0, 0}, {0.9f, 0.9f}, false},
      {"non-uniform scale", 0, {3, 1, 1}, {0, 0}, {1.4f, 0}, true},
      {"offset turns with the object", 90, {1, 1, 1}, {1, 0}, {0, 1}, true},
      {"offset: old place is empty", 90, {1, 1, 1}, {1, 0}, {1, 0}, false},
      {"mirrored about the vertical axis", 0, {-1, 1, 1}, {1, 0}, {-1, 0}, true},
  };
  for (const auto& c : cases) {
    engine::Runtime local;
    auto& obj = local.CreateObject("Box");
    obj.transform.SetEulerAngles({0, 0, c.degrees});
    obj.transform.SetLocalScale(c.scale);
    auto& box = obj.AddComponent<BoxCollider2D>(glm::vec2(1, 1), c.offset);
    auto& physics = local.Service<Physics2D>();
    EXPECT_EQ(physics.OverlapPoint(c.point) != nullptr, c.inside) << c.name;
    EXPECT_EQ(box.ContainsPoint(c.point), c.inside) << c.name;
  }
}

TEST_F(Physics2DTest, AYTurnOfHalfATurnMirrorsTheBox) {
  // With offset (1, 0) the box spans x 0.5 to 1.5; the half turn negates x, giving -1.5 to -0.5.
  auto& box = Box("Box", {0, 0}, {1, 1});
  box.SetOffset({1, 0});
  box.Object().transform.SetEulerAngles({0, 180, 0});
  EXPECT_EQ(NamesAt({-1, 0}), std::vector<std::string>{"Box"});
  EXPECT_TRUE(NamesAt({1, 0}).empty());
}

TEST_F(Physics2DTest, PointQueryListsLiveEnabledCollidersInCreationOrder) {
  Box("A", {0, 0}, {4, 4});
  auto& b = Box("B", {0, 0}, {2, 2});
  auto& c = Box("C", {0.5f, 0}, {1, 1});
  auto& d = Box("D", {0, 0}, {1, 1});
  auto& e = Box("E", {0, 0}, {1, 1});
  EXPECT_EQ(NamesAt({0.2f, 0}), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
  b.SetEnabled(false);
  c.Object().SetActive(false);
  rt.Destroy(&d.Object());  // gone for queries at once, freed at the end of the frame
  // Here the collider alone is destroyed, not its object as with D; both must vanish from queries
  // before the next step.
  rt.Destroy(&e);
  EXPECT_EQ(NamesAt({0.2f, 0}), std::vector<std::string>{"A"});
  // D and the collider of E are freed in this step, so d and e must not be used after it.
  rt.Step(1.0f / 60);
  b.SetEnabled(true);
  c.Object().SetActive(true);
  // B and C return to their old places, because the list follows creation and not the time of
  // enabling.
  EXPECT_EQ(NamesAt({0.2f, 0}), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(physics().OverlapPoint({0.2f, 0})->Object().name, "A");
  EXPECT_EQ(physics().OverlapPoint({9, 9}), nullptr);
}

TEST_F(Physics2DTest, LayerMaskFiltersBothQueries) {
  int lane = engine::Layers::NameToLayer("Lane");
  auto& onLane = Box("OnLane", {0, 0});
  onLane.Object().layer = lane;
  Box("OnDefault", {0, -3});
  LayerMask laneOnly = LayerMask::GetMask({"Lane"});
  EXPECT_EQ(NamesAt({0, 0}, laneOnly), std::vector<std::string>{"OnLane"});
  EXPECT_TRUE(NamesAt({0, -3}, laneOnly).empty());
  EXPECT_EQ(NamesAt({0, -3}, LayerMask::GetMask({"Default"})), std::vector<std::string>{"OnDefault"});
  // The ray crosses OnLane at y 0 before it reaches OnDefault at y -3, so a filtered box must be
  // skipped and not block the ray.
  auto hits = physics().RaycastAll({0, 5}, {0, -1}, Physics2D::kInfinity, LayerMask::GetMask({"Default"}));
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].Object()->name, "OnDefault");
  EXPECT_FALSE(physics().Raycast({0, 5}, {0, -1}, Physics2D::kInfinity, LayerMask::None()));
}

// Far is created first but must come last, so hits are sorted by distance and not by creation.
// Near spans x -0.3 to 0.7, so the ray at x 0 meets its top edge after 0.5 - (-2.5) = 3. The top
// edge of Far is at -9.5, at distance 10.
TEST_F(Physics2DTest, RayDownHitsInsideAtZeroThenByDistance) {
  Box("Far", {0, -10}, {1, 1});
  Box("Around", {0, 0}, {2, 2});  // contains the start point
  Box("Near", {0.2f, -3}, {1, 1});
  Box("Above", {0, 5}, {1, 1});  // behind the ray
  Box("Aside", {3, -3}, {1, 1});
  auto hits = physics().RaycastAll({0, 0.5f}, {0, -1});
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].Object()->name, "Around");
  EXPECT_EQ(hits[0].distance, 0);
  EXPECT_EQ(hits[0].point, glm::vec2(0, 0.5f));
  EXPECT_EQ(hits[1].Object()->name, "Near");
  EXPECT_NEAR(hits[1].distance, 3.0f, 1e-5f);  // top edge at -2.5
  EXPECT_NEAR(hits[1].point.y, -2.5f, 1e-5f);
  EXPECT_NEAR(hits[1].normal.y, 1, 1e-5f);
  EXPECT_EQ(hits[2].Object()->name, "Far");
  EXPECT_NEAR(hits[2].distance, 10.0f, 1e-5f);
  EXPECT_EQ(physics().Raycast({0, 0.5f}, {0, -1}).collider, hits[0].collider);
  EXPECT_EQ(physics().RaycastAll({0, 0.5f}, {0, -1}, 5.0f).size(), 2u);  // a limited ray stops short of Far
}

// The tip stands sqrt(0.5) = 0.707 above the centre at y -5, so the ray travels 4.293; an unturned
// box would be met at 4.5.
TEST_F(Physics2DTest, RayMeetsATurnedBoxAtItsTip) {
  auto& box = Box("Diamond", {0, -5}, {1, 1});
  box.Object().transform.SetEulerAngles({0, 0, 45});
  auto hit = physics().Raycast({0, 0}, {0, -1});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit.distance, 5 - std::sqrt(0.5f), 1e-4f);
}

TEST_F(Physics2DTest, QueriesFollowTransformsAsTheyAreNow) {
  auto& lane = rt.CreateObject("Lane");
  auto& unit = Box("Unit", {1, 0}, {1, 1}, &lane);
  EXPECT_EQ(NamesAt({1, 0}), std::vector<std::string>{"Unit"});
  lane.transform.SetPosition({0, 4, 0});  // the parent moves: no frame in between
  EXPECT_TRUE(NamesAt({1, 0}).empty());
  EXPECT_EQ(NamesAt({1, 4}), std::vector<std::string>{"Unit"});
  // The parent's scale applies to both place and width: the centre moves to x 3 and the box spans
  // 1.5 to 4.5.
  lane.transform.SetLocalScale({3, 1, 1});
  EXPECT_EQ(NamesAt({3, 4}), std::vector<std::string>{"Unit"});
  // A width of 0.1 * 3 = 0.3 spans x 2.85 to 3.15, so 3.3 falls outside.
  unit.SetSize({0.1f, 0.1f});
  EXPECT_TRUE(NamesAt({3.3f, 4}).empty());
  unit.SetSize({1, 1});
  auto& other = rt.CreateObject("Other");
  other.transform.SetPosition({-10, 0, 0});
  unit.Object().SetParent(&other, false);  // keeps its local pose under the new parent
  EXPECT_EQ(NamesAt({-9, 0}), std::vector<std::string>{"Unit"});
  // Lane is no longer the parent, so Unit must outlive it; destroying Other below takes Unit and
  // its collider along.
  rt.Destroy(&lane);
  rt.Step(1.0f / 60);
  EXPECT_EQ(NamesAt({-9, 0}), std::vector<std::string>{"Unit"});
  rt.Destroy(&other);
  rt.Step(1.0f / 60);
  EXPECT_TRUE(physics().Colliders().empty());
  EXPECT_TRUE(NamesAt({-9, 0}).empty());
}

// The point lies on the box and the ray runs along its height, but a box without width has no area
// to hit.
TEST_F(Physics2DTest, ZeroSizedBoxesAreNeverHit) {
  Box("Flat", {0, 0}, {0, 1});
  EXPECT_TRUE(NamesAt({0, 0}).empty());
  EXPECT_FALSE(physics().Raycast({0, 5}, {0, -1}));
}

// Sixty steps of 1/60 make one second of unscaled time, so the body covers its velocity times
// timeScale: at 0.5, (1, 2) becomes (0.5, 1) and 90 degrees becomes 45.
TEST_F(Physics2DTest, KinematicBodiesMoveOnScaledTime) {
  struct Case {
    float timeScale;
    glm::vec2 expected;
    float expectedDegrees;
  } cases[] = {{1, {1, 2}, 90}, {0.5f, {0.5f, 1}, 45}, {0, {0, 0}, 0}};
  for (const auto& c : cases) {
    engine::Runtime local;
    local.time.timeScale = c.timeScale;
    auto& obj = local.CreateObject("Flung");
    auto& body = obj.AddComponent<engine::Rigidbody2D>();
    body.SetKinematic(true);
    body.velocity = {1, 2};
    body.angularVelocity = 90;
    for (int i = 0; i < 60; ++i) local.Step(1.0f / 60);
    EXPECT_NEAR(obj.transform.Position().x, c.expected.x, 1e-3f) << c.timeScale;
    EXPECT_NEAR(obj.transform.Position().y, c.expected.y, 1e-3f) << c.timeScale;
    EXPECT_NEAR(glm::degrees(glm::angle(obj.transform.Rotation())), c.expectedDegrees, 1e-2f) << c.timeScale;
    EXPECT_EQ(body.velocity, glm::vec2(1, 2));  // no gravity on a kinematic body
  }
}

TEST_F(Physics2DTest, DynamicBodiesFallStaticAndInactiveOnesStay) {
  auto& falling = rt.CreateObject("Falling").AddComponent<engine::Rigidbody2D>();
  auto& fixed = rt.CreateObject("Fixed").AddComponent<engine::Rigidbody2D>();
  fixed.bodyType = engine::Rigidbody2D::BodyType::Static;
  // If a static body used its velocity, it would drift 5 * 0.5 = 2.5 units during the thirty
  // steps.
  fixed.velocity = {5, 0};
  auto& off = rt.CreateObject("Off").AddComponent<engine::Rigidbody2D>();
  off.SetKinematic(true);
  off.velocity = {5, 0};
  off.Object().SetActive(false);
  for (int i = 0; i < 30; ++i) rt.Step(1.0f / 60);
  // After half a second, a speed beyond 4.8 needs a downward pull of more than 9.6 units per
  // second squared.
  EXPECT_LT(falling.velocity.y, -4.8f);
  EXPECT_LT(falling.Object().transform.Position().y, -1.0f);
  EXPECT_EQ(fixed.Object().transform.Position(), glm::vec3(0));
  EXPECT_EQ(off.Object().transform.Position(), glm::vec3(0));
}

}  // namespace
