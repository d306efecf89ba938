/*
 * Checks a single sushi unit and the layouts that arrange its pieces. The first tests follow a
 * unit from the factory through its first frame, being gripped and released, a wrong drop, and the
 * fling that ends it. The rest cover the shipped layout library and then a small hand-made layout
 * cell whose numbers differ for each arrangement, so a result shows which one was copied. State
 * changes made by a call are checked at once, while removals and physics need a step first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/EnumReflect.h"
#include "engine/SpriteRenderer.h"
#include "engine/world/BoxCollider2D.h"
#include "engine/world/Rigidbody2D.h"
#include "engine/world/SpriteLibrary.h"
#include "game/data/SushiData.h"
#include "game/units/LayoutSushi.h"
#include "game/units/LayoutSushiCell.h"
#include "game/units/UnitStateDisappear.h"
#include "support/PlayFixture.h"

namespace {

using play_test::PlayFixture;
using Kind = SushiDataTypes::SushiType;
using Layout = SushiDataTypes::LayoutType;

std::string Name(auto member) { return std::string(engine::Enum<decltype(member)>::Name(member)); }

// Returns the world position, unlike the LocalPosition checks further down.
glm::vec3 Position(const engine::SceneObject& obj) { return obj.transform.Position(); }

using SushiUnit = PlayFixture;

// Each kind must get its sprites, plate and data from its own row of the sushi table. A new kind
// needs a row and a sprite named "sushi_" plus the member's name, and its dish a sprite named
// "plate_" plus the dish's name.
TEST_F(SushiUnit, FactoryDressesEveryKindFromItsRow) {
  for (Kind kind : engine::Enum<Kind>::Members()) {
    SCOPED_TRACE(Name(kind));
    const SushiDataCell& row = GlobalParam::sushiData(rt)->GetData(kind);
    engine::SceneObject* obj = GlobalParam::createSushi(rt)->GetRandomSushiObject(kind, {1.5f, -2});
    UnitSushi& unit = *obj->GetComponent<UnitSushi>();
    EXPECT_EQ(obj->name, Name(kind));
    EXPECT_EQ(obj->Parent(), nullptr);
    EXPECT_EQ(Position(*obj), glm::vec3(1.5f, -2, 0));
    // Compares addresses: the unit points at the table's row itself, not at a copy with equal
    // contents.
    EXPECT_EQ(unit.sushiCell.get(), &row);
    auto& sprites = rt.Service<engine::SpriteLibrary>();
    EXPECT_EQ(unit.sushiAct->bodyRenderer->sprite, sprites.Get("sushi_" + Name(kind)));
    EXPECT_EQ(unit.plateAct->bodyRenderer->sprite, sprites.Get("plate_" + Name(row.dish)));
    auto* collider = obj->GetComponent<engine::BoxCollider2D>();
    ASSERT_TRUE(collider);
    EXPECT_FALSE(collider->Enabled()) << "only the conveyor lane makes units drop targets";
    EXPECT_EQ(obj->layer, engine::Layers::NameToLayer("Lane"));
    EXPECT_NEAR(unit.plateAct->bodyRenderer->sprite->SizeInUnits().x, content::kPlateWidth, 1e-5);
  }
}

// The template comes with a shadow under the piece, and the first frame takes it away. The check
// before the step makes sure that there was a shadow to remove.
TEST_F(SushiUnit, FirstFrameRemovesTheShadowForGood) {
  UnitSushi& unit = MakeUnit(Kind::Maguro);
  ASSERT_TRUE(unit.sushiAct->Object().FindChild(ActionSushi::kShadowName));
  Step();
  EXPECT_FALSE(unit.sushiAct->Object().FindChild(ActionSushi::kShadowName));
  EXPECT_TRUE(unit.doneEffectStart);
  EXPECT_TRUE(unit.plateAct) << "the plate is the template's last child, so the start keeps it";
  EXPECT_EQ(unit.particleCenetrOffset, glm::vec2(0));
}

// While held, a unit keeps the distance between its centre and the point where it was tapped. For
// the second case this gives x = 3 - 1.5 + 2 = 3.5 and y = 1 + 0.25 + 4 = 5.25, with z = 2.5 + 1 =
// 3.5.
TEST_F(SushiUnit, GripKeepsTheOffsetOfTheTapAndSetsTheDepth) {
  struct Case {
    glm::vec2 unitAt, tap, drag;
    float nextLength;
  };
  for (const Case& c : {Case{{0, 0}, {0, 0}, {1, 2}, 0}, Case{{3, 1}, {-2, -4}, {-1.5f, 0.25f}, 2.5f},
                        Case{{-1, 5}, {4, 4}, {4, 7}, 5.5f}}) {
    UnitSushi& unit = MakeUnit(Kind::Shake, c.unitAt);
    unit.nextLength = c.nextLength;
    unit.TapAction(c.tap);
    unit.DragAction(c.drag);
    glm::vec3 p = Position(unit.Object());
    EXPECT_NEAR(p.x, c.unitAt.x + c.drag.x - c.tap.x, 1e-5);
    EXPECT_NEAR(p.y, c.unitAt.y + c.drag.y - c.tap.y, 1e-5);
    EXPECT_NEAR(p.z, c.nextLength + 1, 1e-5) << "a held unit lies by its place in the queue";
    EXPECT_TRUE(unit.IsTapNow());
  }
  UnitSushi& unit = MakeUnit(Kind::Shake);
  unit.TapAction({0, 0});
  unit.TapEndAction({-2, 3});
  // Releasing moves the unit by the same rule before the grip ends. This unit's nextLength was not
  // set here; by the rule above, a depth of 13 corresponds to 12.
  EXPECT_EQ(Position(unit.Object()), glm::vec3(-2, 3, 13));
  EXPECT_FALSE(unit.IsTapNow());
}

TEST_F(SushiUnit, WrongDropReplacesTheMarkAndBreaksTheChain) {
  UnitSushi& unit = MakeLaneUnit(Kind::Ebi, {0, 2});
  auto marks = [&] {
    int n = 0;
    for (engine::SceneObject* child : unit.Object().Children()) n += child->name == "TouchError";
    return n;
  };
  // The first round creates a mark where there was none, the second must replace it. Each round
  // sets the chain to 4 again to show that every wrong drop breaks it, not only the first.
  for (int drop = 0; drop < 2; ++drop) {
    score->combo = 4;
    engine::SceneObject* before = unit.errorObj.Get();
    unit.AddErrorObj();
    // The old mark is counted out only after a step.
    Step();
    EXPECT_EQ(score->combo, 0);
    EXPECT_EQ(marks(), 1);
    ASSERT_TRUE(unit.errorObj);
    EXPECT_NE(unit.errorObj.Get(), before);
    EXPECT_EQ(unit.errorObj->transform.LocalPosition(), glm::vec3(0, 0.2f, 0));
  }
}

// Builds a unit of three pieces and a plate, flings it, and checks the move to the remove folder,
// the speeds, and the end of the flight.
TEST_F(SushiUnit, DisappearAllObjectFlingsEveryChildIntoTheRemoveFolderForOneSecond) {
  UnitSushi& unit = MakeLaneUnit(Kind::Tamago, {1, 2});
  for (int i = 0; i < 2; ++i) unit.AddJointObj(&MakeUnit(Kind::Tamago, {-3, -5}).Object());
  // The two queued units merge one per frame, so three steps are enough for both.
  Step(3);
  ASSERT_EQ(unit.combo, 3);
  ASSERT_EQ(ChildrenWith<ActionSushi>(unit.Object()).size(), 3u);
  RunSeconds(1.1f);  // the leftovers of the two joins are gone
  std::vector<engine::SceneObject*> children = unit.Object().Children();
  // Leaves the objects with an ActionBase, which are the three pieces and the plate.
  std::erase_if(children, [](engine::SceneObject* c) {
    return !c->GetComponent<ActionBase>();
  });  // join effects may linger
  ASSERT_EQ(children.size(), 4u);
  std::vector<glm::vec3> start;
  for (auto* c : children) start.push_back(Position(*c));

  unit.DisappearAllObject();
  // Checked without a step in between: the children change parent inside the call itself, and the
  // unit is left empty.
  EXPECT_EQ(unit.Object().ChildCount(), 0);
  EXPECT_EQ(removeFolder->Object().ChildCount(), static_cast<int>(children.size()));
  for (std::size_t i = 0; i < children.size(); ++i) {
    EXPECT_EQ(children[i]->Parent(), &removeFolder->Object());
    EXPECT_NEAR(glm::distance(Position(*children[i]), start[i]), 0, 1e-4) << "the world position stays";
    EXPECT_TRUE(children[i]->GetComponent<UnitStateDisappear>());
  }
  // The bodies and their velocities are read only after the fling has had frames to start.
  Step(2);
  std::vector<float> lastY;
  for (auto* c : children) {
    auto* body = c->GetComponent<engine::Rigidbody2D>();
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->IsKinematic());
    // A speed of at least 20 at 45 degrees or steeper gives an upward part of at least 20 *
    // sin(45°), about 14.1. The small tolerances absorb float rounding.
    EXPECT_GE(body->velocity.y, 20 * std::sin(3.14159265f / 4) - 1e-3);
    EXPECT_GE(glm::length(body->velocity), 20 - 1e-3);
    EXPECT_LE(glm::length(body->velocity), 30 + 1e-3);
    EXPECT_GE(std::abs(body->angularVelocity), 720);
    EXPECT_EQ(body->angularVelocity < 0, body->velocity.x >= 0) << "clockwise when it flies right";
    lastY.push_back(Position(*c).y);
  }
  Step(50);  // 52 frames since the fling started: still flying, always upwards
  for (std::size_t i = 0; i < children.size(); ++i) {
    // At 60 frames a second the slowest climb over 50 frames is about 14.1 * 50 / 60 = 11.8 units,
    // so 10 leaves some room.
    EXPECT_GT(Position(*children[i]).y, lastY[i] + 10);
    EXPECT_FALSE(children[i]->IsPendingDestroy());
  }
  // Brings the count to 64 frames, just past one second. The pointers in children must not be used
  // after this, so only the folder is asked.
  Step(12);
  EXPECT_EQ(removeFolder->Object().ChildCount(), 0);
}

// Gunkan shares the arrangements of Normal, while Kappa and Goya have their own, which leaves
// three distinct cells for four names.
TEST_F(SushiUnit, LayoutSetsByPlateLayout) {
  LayoutSushi& library = *GlobalParam::layoutSushi(rt);
  EXPECT_FALSE(library.Object().ActiveSelf()) << "the reference arrangements are never shown";
  LayoutSushiCell* normal = library.GetLayoutObject(Layout::Normal);
  ASSERT_TRUE(normal);
  EXPECT_EQ(library.GetLayoutObject(Layout::Gunkan), normal);
  std::set<LayoutSushiCell*> distinct{normal, library.GetLayoutObject(Layout::Kappa),
                                      library.GetLayoutObject(Layout::Goya)};
  EXPECT_EQ(distinct.size(), 3u);
  for (LayoutSushiCell* cell : distinct) {
    ASSERT_GE(cell->dataPosition.size(), 3u) << "arrangements for 2 to 4 pieces at least";
    EXPECT_EQ(cell->dataPosition.size(), cell->dataScale.size());
    for (std::size_t i = 0; i < cell->dataPosition.size(); ++i)
      EXPECT_EQ(cell->dataPosition[i].size(), i + 2);
    EXPECT_EQ(cell->changeBigModeCombo, 5);
  }
}

// A cell with two arrangements of two reference pieces each, and the unit it lays out.
class CopyLayout : public PlayFixture {
 protected:
  // Arrangement a puts its pieces at x = 10a and 10a + 1 with scale 0.5 + a, and its plate has
  // scale 2 + a. The cell component is added once its children exist, and then gets a step before
  // it is used. The unit has three pieces against two references, so one reference has to be used
  // twice.
  void SetUp() override {
    PlayFixture::SetUp();
    engine::SceneObject& cellObj = rt.CreateObject("Cell");
    for (int a = 0; a < 2; ++a) {
      engine::SceneObject& arrangement = cellObj.AddChild("A" + std::to_string(a));
      for (int p = 0; p < 2; ++p) {
        engine::SceneObject& ref = arrangement.AddChild("P");
        ref.AddComponent<ActionSushi>();
        ref.transform.SetLocalPosition({10 * a + p, 1, 0});
        ref.transform.SetLocalScale(glm::vec3(0.5f + a));
      }
      engine::SceneObject& plate = arrangement.AddChild("Plate");
      plate.AddComponent<ActionPlate>();
      plate.transform.SetLocalScale(glm::vec3(2 + a));
    }
    cell = &cellObj.AddComponent<LayoutSushiCell>();
    Step();
    unit = &rt.CreateObject("Unit");
    for (int p = 0; p < 3; ++p) unit->AddChild("Piece").AddComponent<ActionSushi>();
    unit->AddChild("Plate").AddComponent<ActionPlate>();
  }
  std::vector<glm::vec3> PiecePositions() const {
    std::vector<glm::vec3> out;
    for (auto* piece : ChildrenWith<ActionSushi>(*unit))
      out.push_back(piece->Object().transform.LocalPosition());
    return out;
  }
  float PlateScale() const { return ChildrenWith<ActionPlate>(*unit)[0]->Object().transform.LocalScale().x; }

  LayoutSushiCell* cell = nullptr;
  engine::SceneObject* unit = nullptr;
};

// The arrangement index is num - 2, held at the last one: 2 picks the first, 3 the second, and 9
// also the second. With num 1 nothing changes. The third piece finds no third reference and takes
// the first position again.
TEST_F(CopyLayout, ClampsToTheLastArrangementAndReusesItsPositions) {
  using V = std::vector<glm::vec3>;
  struct Case {
    int num;
    V positions;
    float plate;
  };
  const V untouched(3, glm::vec3(0));
  for (const Case& c : {Case{1, untouched, 1}, Case{2, V{{0, 1, 0}, {1, 1, 0}, {0, 1, 0}}, 2},
                        Case{3, V{{10, 1, 0}, {11, 1, 0}, {10, 1, 0}}, 3},
                        Case{9, V{{10, 1, 0}, {11, 1, 0}, {10, 1, 0}}, 3}}) {
    SCOPED_TRACE(c.num);
    // Positions and plate scale go back to neutral values, so a case that copies nothing cannot
    // pass or fail on what the previous one left.
    for (auto* piece : ChildrenWith<ActionSushi>(*unit))
      piece->Object().transform.SetLocalPosition(glm::vec3(0));
    ChildrenWith<ActionPlate>(*unit)[0]->Object().transform.SetLocalScale(glm::vec3(1));
    cell->CopyLayout(*unit, c.num);
    EXPECT_EQ(PiecePositions(), c.positions);
    EXPECT_EQ(PlateScale(), c.plate);
  }
  // The last case used the second arrangement, so the piece that reuses a reference also has its
  // scale, 0.5 + 1 = 1.5.
  EXPECT_EQ(ChildrenWith<ActionSushi>(*unit)[2]->Object().transform.LocalScale(), glm::vec3(1.5f));
}

TEST_F(CopyLayout, ChangesNothingWhenPositionAndPlateListsDiffer) {
  // Leaves two position lists but one plate scale. An entry for 2 pieces still exists in both, yet
  // the mismatch alone must stop the copy.
  cell->dataScale.pop_back();
  cell->CopyLayout(*unit, 2);
  EXPECT_EQ(PiecePositions(), std::vector<glm::vec3>(3, glm::vec3(0)));
  EXPECT_EQ(PlateScale(), 1);
}

// From 6 pieces on, the expected scale is 2 - 2^(5 - num): 1.5, 1.75, 1.875 and so on, coming
// closer to 2 without reaching it. The unit is not reset between cases, so each call must set the
// scale outright and not multiply the old one.
TEST_F(CopyLayout, BigModeScalesPiecesAndPlateAlike) {
  struct Case {
    int num;
    float scale;
  };
  for (const Case& c : {Case{2, 1.2421f}, Case{4, 1.4257f}, Case{5, 1.5f}, Case{6, 1.5f}, Case{7, 1.75f},
                        Case{8, 1.875f}, Case{9, 1.9375f}, Case{11, 1.984375f}}) {
    SCOPED_TRACE(c.num);
    cell->BigModeLayout(*unit, c.num);
    for (auto* piece : ChildrenWith<ActionSushi>(*unit))
      EXPECT_NEAR(piece->Object().transform.LocalScale().y, c.scale, 1e-4);
    EXPECT_NEAR(PlateScale(), c.scale, 1e-4);
    EXPECT_EQ(PiecePositions(), std::vector<glm::vec3>(3, glm::vec3(0))) << "positions stay";
  }
}

}  // namespace
