/*
 * Checks which UI elements lie under a screen point, in what order, and which of them turn a press
 * and release into a click. The fixture builds a full-size background with two overlapping buttons
 * on one canvas; the tests change order, flags or transforms and then either ask the event system
 * for the hits or drive simulated input. Each button writes its object's name to a shared list
 * when clicked, so the order of clicks can be compared directly. The last test stands apart and
 * covers setting text on a tree of labels.
 */
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "support/LogGuard.h"

namespace {

using engine::RectTransform;

// Points are given as screen positions and elements as canvas units, and the tests use the same
// numbers for both.
class HitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& camObj = rt.CreateObject("Main Camera");
    camObj.transform.SetPosition({0, 0, -10});
    camObj.AddComponent<engine::Camera>().isMain = true;
    canvas = &rt.CreateObject("Canvas").AddComponent<engine::Canvas>();
    back = &Element(canvas->Object(), "Back", {0, 0}, {1080, 1920});
    // A covers x 340 to 740 and B, created later and so in front, x 440 to 840; both cover y 760
    // to 1160. Thus x 380 meets just A, 600 and 700 meet both, and 800 just B.
    buttonA = &AddButton(Element(canvas->Object(), "A", {540, 960}, {400, 400}));
    buttonB = &AddButton(Element(canvas->Object(), "B", {640, 960}, {400, 400}));
  }
  // An image with its rectangle's centre at a canvas point (reference units).
  engine::Image& Element(engine::SceneObject& parent, const std::string& name, glm::vec2 at, glm::vec2 size) {
    auto& r = RectTransform::CreateChild(parent, name);
    // Both anchors sit in the parent's lower left corner, so the anchored position counts from
    // there.
    r.SetAnchors({0, 0}, {0, 0});
    r.SetSizeDelta(size);
    // A position of zero means flush with that corner: half the size is used as the centre, which
    // puts the 1080 x 1920 background at 540, 960. An element can therefore not be centred on the
    // corner itself.
    r.SetAnchoredPosition(at == glm::vec2(0) ? size * 0.5f : at);
    return r.Object().AddComponent<engine::Image>();
  }
  engine::Button& AddButton(engine::Image& image) {
    auto& b = image.Object().AddComponent<engine::Button>();
    // The name is read when the click happens, and this listener is the button's first, ahead of
    // those a test adds.
    b.onClick.AddListener([this, &b] { clicks.push_back(b.Object().name); });
    return b;
  }
  // Keeps the order of the raycast, front to back, so the front() used in the tests is the element
  // that receives a tap.
  std::vector<std::string> NamesAt(glm::vec2 screen) {
    std::vector<std::string> names;
    for (auto& hit : rt.Service<engine::EventSystem>().RaycastAll(screen))
      names.push_back(hit.Object()->name);
    return names;
  }

  engine::Runtime rt;
  engine::Canvas* canvas = nullptr;
  engine::Image* back = nullptr;
  engine::Button* buttonA = nullptr;
  engine::Button* buttonB = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(HitTest, FrontFirstByTreeOrderThenCanvasSortOrder) {
  EXPECT_EQ(NamesAt({600, 960}), (std::vector<std::string>{"B", "A", "Back"}));
  EXPECT_EQ(NamesAt({380, 960}), (std::vector<std::string>{"A", "Back"}));
  EXPECT_EQ(NamesAt({10, 10}), std::vector<std::string>{"Back"});
  buttonA->Object().SetAsLastSibling();
  EXPECT_EQ(NamesAt({600, 960}), (std::vector<std::string>{"A", "B", "Back"}));
  // A canvas made later but sorted lower lies behind; raising its order brings it in front.
  auto& overlay = rt.CreateObject("Overlay").AddComponent<engine::Canvas>();
  // The sorting order outranks age and tree position: at -1 the popup lies even behind the
  // background of the other canvas, and at 1 in front of both buttons.
  overlay.sortingOrder = -1;
  Element(overlay.Object(), "Popup", {600, 960}, {100, 100});
  EXPECT_EQ(NamesAt({600, 960}), (std::vector<std::string>{"A", "B", "Back", "Popup"}));
  overlay.sortingOrder = 1;
  EXPECT_EQ(NamesAt({600, 960}), (std::vector<std::string>{"Popup", "A", "B", "Back"}));
}

// Elements are taken out of the hits one after another, each by a different switch, so the list
// gets shorter from the front.
TEST_F(HitTest, OnlyElementsThatTakeHitsAreFound) {
  auto& label =
      RectTransform::CreateChild(canvas->Object(), "Label").Object().AddComponent<engine::RichTextLabel>();
  // The label has no text, yet it is hit anywhere in its rectangle.
  label.GetRectTransform()->SetSizeDelta({2000, 2000});
  EXPECT_EQ(NamesAt({600, 960}).front(), "Label");
  label.raycastTarget = false;
  buttonB->GetComponent<engine::Image>()->raycastTarget = false;
  EXPECT_EQ(NamesAt({600, 960}), (std::vector<std::string>{"A", "Back"}));
  buttonA->GetComponent<engine::Image>()->SetEnabled(false);
  EXPECT_EQ(NamesAt({600, 960}), std::vector<std::string>{"Back"});
  auto& group = back->Object().AddComponent<engine::CanvasGroup>();
  group.blocksRaycasts = false;
  EXPECT_TRUE(NamesAt({600, 960}).empty());
  // Set back to true so that the empty result below is due to the inactive object and not to the
  // group.
  group.blocksRaycasts = true;
  back->Object().SetActive(false);
  EXPECT_TRUE(NamesAt({600, 960}).empty());
}

TEST_F(HitTest, ScaledAndTurnedElementsAreHitWhereTheyAreDrawn) {
  auto& bar = Element(canvas->Object(), "Bar", {540, 300}, {400, 40});
  // The 400 x 40 bar now stands upright and covers x 520 to 560 and y 100 to 500, so 480 hits it
  // and x 700 does not.
  bar.Object().transform.SetEulerAngles({0, 0, 90});
  EXPECT_EQ(NamesAt({540, 480}).front(), "Bar");  // 200 units up after the turn
  EXPECT_EQ(NamesAt({700, 300}).front(), "Back");
  bar.Object().transform.SetLocalScale({1, 3, 1});  // 120 wide after the turn
  // Three times 40 is 120, so the bar now reaches from x 480 to 600, and 595 is just inside.
  // Before scaling it ended at 560.
  EXPECT_EQ(NamesAt({595, 300}).front(), "Bar");
}

TEST_F(HitTest, AReleaseOverThePressedButtonClicksIt) {
  engine::InputDriver drive(rt);
  drive.Tap({380, 960});
  EXPECT_EQ(clicks, std::vector<std::string>{"A"});
  drive.Tap({700, 960}, 3);  // B lies in front where they overlap
  EXPECT_EQ(clicks, (std::vector<std::string>{"A", "B"}));
  drive.Drag({380, 960}, {800, 960}, 5);  // pressed on A, released on B
  drive.Drag({20, 20}, {380, 960}, 5);    // pressed on the background
  drive.Press({380, 960});
  drive.Cancel();
  // None of the three gestures above adds a click: both ends must be on the same button, and a
  // cancelled press ends without one.
  EXPECT_EQ(clicks, (std::vector<std::string>{"A", "B"}));
  engine::InputDriver mouse(rt, false);
  mouse.Tap({380, 960});
  EXPECT_EQ(clicks, (std::vector<std::string>{"A", "B", "A"}));
}

TEST_F(HitTest, ButtonsThatAreNotInteractableBlockButDoNotClick) {
  engine::InputDriver drive(rt);
  buttonB->interactable = false;
  drive.Tap({700, 960});
  EXPECT_TRUE(clicks.empty());
  // B still takes the hit, which is why the tap does not fall through to A behind it.
  EXPECT_EQ(NamesAt({700, 960}).front(), "B");
  // The button's own flag is turned back on, so that only the group can stop the next tap.
  buttonB->interactable = true;
  buttonB->Object().AddComponent<engine::CanvasGroup>().interactable = false;
  drive.Tap({700, 960});
  EXPECT_TRUE(clicks.empty());
  buttonA->SetEnabled(false);  // a disabled button takes no clicks; its image still blocks
  drive.Tap({380, 960});
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(NamesAt({380, 960}).front(), "A");
}

TEST_F(HitTest, ListenersRunAtOnceInOrderAddedWhateverStartedTheClick) {
  std::vector<int> order;
  // Drops the listener added by the fixture, so order holds nothing but what this test adds.
  buttonA->onClick.RemoveAllListeners();
  int second = 0;
  buttonA->onClick.AddListener([&] {
    order.push_back(1);
    buttonA->onClick.AddListener([&] { order.push_back(9); });  // waits for the next click
  });
  // AddListener returns the handle that RemoveListener needs below.
  second = buttonA->onClick.AddListener([&] { order.push_back(2); });
  buttonA->onClick.AddListener([&] { order.push_back(3); });
  buttonA->interactable = false;
  buttonA->onClick.Invoke();  // code may invoke a button that the player cannot press
  // The 9 is absent because a listener added during a call does not run in that same call.
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  // Unlike Invoke, Click respects interactable and reports by its result whether it went through.
  EXPECT_FALSE(buttonA->Click());
  buttonA->interactable = true;
  buttonA->onClick.RemoveListener(second);
  order.clear();
  EXPECT_TRUE(buttonA->Click());
  // The removed 2 is gone, and the 9 added during the first call runs last. This call adds another
  // 9, which again does not run yet.
  EXPECT_EQ(order, (std::vector<int>{1, 3, 9}));
}

TEST_F(HitTest, AListenerThatThrowsIsLoggedAndTheFrameGoesOn) {
  // Announced before the taps that cause it. The text names the object, the component and the
  // event, followed by the exception's message.
  testing_support::ExpectLogError("A / Button / onClick: broken");
  buttonA->onClick.AddListener([] { throw std::runtime_error("broken"); });
  engine::InputDriver drive(rt);
  drive.Tap({380, 960});
  drive.Tap({700, 960});
  // The fixture's own listener ran before the one that throws, so A is recorded; B shows that
  // input still works after the exception.
  EXPECT_EQ(clicks, (std::vector<std::string>{"A", "B"}));
}

TEST(LabelText, GoesToEveryRichTextLabelOnTheObjectAndItsActiveDescendants) {
  engine::Runtime rt;
  auto& root = rt.CreateObject("Score");
  auto& own = root.AddComponent<engine::RichTextLabel>();
  auto& child = root.AddChild("Shadow");
  auto& childLabel = child.AddComponent<engine::RichTextLabel>();
  auto& hidden = root.AddChild("Hidden");
  auto& hiddenLabel = hidden.AddComponent<engine::RichTextLabel>();
  hidden.SetActive(false);
  // Deep is not switched off itself, but it lies below an inactive object and is passed over too.
  auto& deep = hidden.AddChild("Deep").AddComponent<engine::RichTextLabel>();
  engine::SetLabelText(root, "12,345p");
  EXPECT_EQ(own.text, "12,345p");
  EXPECT_EQ(childLabel.text, "12,345p");
  EXPECT_EQ(hiddenLabel.text, "");
  EXPECT_EQ(deep.text, "");
  EXPECT_EQ(engine::GetLabelText(root), "12,345p");
  // A panel switched off as a whole is still filled, so it can be prepared before it is shown.
  root.SetActive(false);
  // Only inactive objects below the starting object are skipped; its own state makes no difference
  // to itself or its children.
  engine::SetLabelText(root, "0p");
  EXPECT_EQ(own.text, "0p");
  EXPECT_EQ(childLabel.text, "0p");
}

}  // namespace
