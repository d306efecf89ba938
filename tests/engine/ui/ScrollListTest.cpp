// The sideways recycling list: which cells have views, where it opens, how it scrolls under the finger and
// after it, and that a drag over a cell's button does not click it.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"

namespace {

using engine::RectTransform;

// A fixed step keeps glides and spring-backs the same from run to run; 60 frames make one second.
constexpr float kFrame = 1.0f / 60;

// Cells of a few widths, each a button that records its cell's clicks.
class Cells : public engine::Component, public engine::ScrollListDelegate {
 public:
  // One width per cell in canvas units. The length of this vector is also the cell count that the
  // list is told.
  std::vector<float> widths;
  engine::TemplateRef cellTemplate;
  std::vector<int> clicks;
  int filled = 0;

  int GetNumberOfCells(engine::ScrollList&) override { return static_cast<int>(widths.size()); }
  float GetCellViewSize(engine::ScrollList&, int i) override { return widths[static_cast<std::size_t>(i)]; }
  // The view may have served another cell before, so whatever depends on the index has to be set
  // again here. The template must carry a Button, since the pointer is used without a check.
  engine::ScrollListCell* GetCellView(engine::ScrollList& list, int i) override {
    engine::ScrollListCell* view = list.GetCellView(cellTemplate);
    auto* button = view->Object().GetComponent<engine::Button>();
    // A reused view still has its former cell's listener. Without this, a view that went from cell
    // 0 to cell 4 would record both 0 and 4 on one click.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this, i] { clicks.push_back(i); });
    ++filled;
    return view;
  }
};

// Builds a main camera, a canvas and a viewport holding the list, with Cells as its data source.
// The tests then act through the list, the input driver and whole frames. The raw pointers refer
// to components that live in the runtime's objects.
class ScrollListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& camera = rt.CreateObject("Main Camera");
    camera.transform.SetPosition({0, 0, -10});
    camera.AddComponent<engine::Camera>().isMain = true;
    auto& canvas = rt.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    RectTransform& viewport = RectTransform::CreateChild(canvas, "Viewport");
    // Anchored to both sides at half height: the width follows the canvas, while the size delta
    // below gives a fixed height of 1000.
    viewport.SetAnchors({0, 0.5f}, {1, 0.5f});
    viewport.SetSizeDelta({0, 1000});
    viewport.Object().AddComponent<engine::Image>();
    list = &viewport.Object().AddComponent<engine::ScrollList>();
    list->content = &RectTransform::CreateChild(viewport.Object(), "Content");
    cells = &rt.CreateObject("Cells").AddComponent<Cells>();
    cells->cellTemplate = engine::MakeTemplate("Cell", [](engine::SceneObject& root) {
      RectTransform::Of(root);
      root.AddComponent<engine::ScrollListCell>();
      root.AddComponent<engine::Image>();
      root.AddComponent<engine::Button>();
    });
    // A board like the collection's: two narrow ends, wide panels in between.
    cells->widths = {200};
    // i is one less than the cell's index, so i = 4 and i = 9 make cells 5 and 10 the wide ones.
    // The 16 cells add up to 200 + 12 * 300 + 2 * 420 + 200 = 4840.
    for (int i = 0; i < 14; ++i) cells->widths.push_back(i % 5 == 4 ? 420 : 300);
    cells->widths.push_back(200);
    list->delegate = cells;
    // Records the reported positions as fractions of the range, from 0 to 1 between the ends.
    // Tests clear the record before the action they want to count.
    list->onValueChanged.push_back([this](float v) { values.push_back(v); });
    // Lets the new objects live through one frame before a test body uses them.
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Step(kFrame);
  }
  // The screen point over the middle of cell i's view.
  glm::vec2 CentreOfCell(int i) {
    // Views change cells as the list scrolls, so the view is looked up by the index it shows now,
    // not by its place among the children.
    for (engine::ScrollListCell* view : list->ActiveCellViews())
      if (view->dataIndex == i) {
        engine::Rect r = view->GetComponent<RectTransform>()->ScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
      }
    // A non-fatal failure: the test goes on with the point (0, 0), so later expectations may fail
    // as well.
    ADD_FAILURE() << "cell " << i << " has no view";
    return {};
  }
  std::vector<int> ShownCells() {
    std::vector<int> shown;
    for (engine::ScrollListCell* view : list->ActiveCellViews()) shown.push_back(view->dataIndex);
    return shown;
  }

  engine::Runtime rt;
  // Built from rt, so it has to be declared after it.
  engine::InputDriver input{rt};
  engine::ScrollList* list = nullptr;
  Cells* cells = nullptr;
  std::vector<float> values;
};

TEST_F(ScrollListTest, OpensAtTheScrollPositionFactorWithTheCellsInView) {
  // Factors beyond 0 to 1 are clamped: 1.001 opens at the end and -3 at the start. At the start
  // the view spans 0 to 1080 and cell 4 begins at 1100, so cells 0 to 3 show. At the end it spans
  // 3760 to 4840, and cell 11 ends at 3740, so cells 12 to 15 show. An empty list means the cells
  // are not compared.
  struct Case {
    float factor;
    float position;  // of the range
    std::vector<int> shown;
  } cases[] = {{0, 0, {0, 1, 2, 3}}, {1.001f, 1, {12, 13, 14, 15}}, {-3, 0, {0, 1, 2, 3}}, {0.5f, 0.5f, {}}};
  // The range is what does not fit in the viewport: 4840 - 1080 = 3760.
  const float range = std::accumulate(cells->widths.begin(), cells->widths.end(), 0.0f) - 1080;
  for (const Case& c : cases) {
    values.clear();
    list->ReloadData(c.factor);
    EXPECT_FLOAT_EQ(list->ScrollRange(), range);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), c.position * range) << c.factor;
    if (!c.shown.empty()) {
      EXPECT_EQ(ShownCells(), c.shown) << c.factor;
    }
    EXPECT_EQ(values, std::vector<float>{c.position}) << "one notification for the reload";
    // Every view stands at its cell's place in the content.
    for (engine::ScrollListCell* view : list->ActiveCellViews()) {
      RectTransform& rect = *view->GetComponent<RectTransform>();
      EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, list->CellOffset(view->dataIndex));
      EXPECT_FLOAT_EQ(rect.Size().x, cells->widths[static_cast<std::size_t>(view->dataIndex)]);
    }
  }
}

TEST_F(ScrollListTest, OnlyTheCellsInViewHaveViewsWithAtMostTwoSparesFromEndToEnd) {
  list->ReloadData(0);
  int most = 0;
  // A step of 7 is far below the narrowest cell, so no cell is jumped over. The last position is
  // 3759, one short of the range, where cell 15 is already in view.
  for (float p = 0; p <= list->ScrollRange(); p += 7) {
    list->SetScrollPosition(p);
    ASSERT_LE(list->CellViewCount(), list->VisibleCellCount() + 2) << p;
    EXPECT_EQ(static_cast<int>(list->ActiveCellViews().size()), list->VisibleCellCount()) << p;
    // The peak over the whole way, because the count at the end alone would not show views piling
    // up in between.
    most = std::max(most, list->CellViewCount());
    Frames(1);
  }
  EXPECT_EQ(ShownCells().back(), 15);
  EXPECT_LE(most, 6) << "views were reused, not made anew for each cell";
  int views = 0;
  // Counts the real children of the content, so that a view dropped from the list's own count but
  // left in the scene would show. Children without a ScrollListCell are passed over.
  for (engine::SceneObject* child : list->content->Object().Children())
    views += child->GetComponent<engine::ScrollListCell>() != nullptr;
  EXPECT_EQ(views, list->CellViewCount()) << "views given up are destroyed";
}

TEST_F(ScrollListTest, ADragScrollsWithTheFingerWithoutClickingAndATapClicks) {
  list->ReloadData(0);
  const glm::vec2 at = CentreOfCell(2);
  input.Tap(at);
  EXPECT_EQ(cells->clicks, std::vector<int>{2});

  values.clear();
  // The finger moves in screen pixels and the list in canvas units, so distances are divided by
  // the canvas scale.
  const float scale = list->GetComponent<RectTransform>()->GetCanvas()->ScaleFactor();
  input.Press(at);
  input.MoveTo(at + glm::vec2(-6, 0));  // within the threshold: still a press
  EXPECT_FALSE(list->IsDragging());
  EXPECT_FLOAT_EQ(list->ScrollPosition(), 0);
  input.MoveTo(at + glm::vec2(-300, 0), 5);
  EXPECT_TRUE(list->IsDragging());
  EXPECT_NEAR(list->ScrollPosition(), 300 / scale, 0.01f) << "the content follows the finger";
  EXPECT_GE(values.size(), 5u) << "a notification on every step";
  // Three steps on the same spot, so that the speed of the drag is gone before the release.
  input.MoveTo(at + glm::vec2(-300, 0), 3);  // held still: the list stops gliding
  input.Release();
  EXPECT_EQ(cells->clicks, std::vector<int>{2}) << "the drag clicked nothing";
  Frames(30);
  EXPECT_FLOAT_EQ(list->ScrollPosition(), 300 / scale)
      << "a finger held still before it lifts does not fling";
}

TEST_F(ScrollListTest, AFlingGlidesAndSlowsDownAndAPullPastTheEndSpringsBack) {
  list->ReloadData(0);
  glm::vec2 middle(540, 960);
  input.Press(middle);
  input.MoveTo(middle + glm::vec2(-500, 0), 5);
  input.Release();
  // Taken right at the release, so that the movement of the next frame comes from the glide and
  // not from the finger.
  const float released = list->ScrollPosition();
  Frames(1);
  const float firstStep = list->ScrollPosition() - released;
  EXPECT_GT(firstStep, 0) << "it glides on in the drag's direction";
  Frames(20);
  const float later = list->ScrollPosition();
  Frames(1);
  EXPECT_LT(list->ScrollPosition() - later, firstStep) << "and slows down";
  Frames(600);
  EXPECT_EQ(list->Velocity(), 0);
  EXPECT_GT(list->ScrollPosition(), released);

  // Pulled past the left end, it gives way less than the finger moves and comes back when let go.
  list->ReloadData(0);
  input.Press(middle);
  // To the right, against the start of the list: the position goes below 0, but by less than the
  // 400 pixels of the finger.
  input.MoveTo(middle + glm::vec2(400, 0), 4);
  const float scale = list->GetComponent<RectTransform>()->GetCanvas()->ScaleFactor();
  EXPECT_LT(list->ScrollPosition(), 0);
  EXPECT_GT(list->ScrollPosition(), -400 / scale);
  input.Release();
  Frames(60);
  EXPECT_FLOAT_EQ(list->ScrollPosition(), 0);
  EXPECT_EQ(list->Velocity(), 0);
}

TEST_F(ScrollListTest, AFingerOnAGlidingListStopsIt) {
  list->ReloadData(0);
  glm::vec2 middle(540, 960);
  input.Drag(middle, middle + glm::vec2(-500, 0), 4);
  // Without a glide under way the rest of the test would prove nothing.
  ASSERT_NE(list->Velocity(), 0);
  input.Press(middle);
  const float held = list->ScrollPosition();
  input.Hold(10);
  EXPECT_FLOAT_EQ(list->ScrollPosition(), held);
  input.Release();
  Frames(5);
  EXPECT_FLOAT_EQ(list->ScrollPosition(), held) << "and it stays when the finger lifts";
}

}  // namespace
