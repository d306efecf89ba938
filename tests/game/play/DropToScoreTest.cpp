#include <gtest/gtest.h>

#include <deque>

#include "engine/input/InputDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/world/LayerMask.h"
#include "engine/world/Physics2D.h"
#include "support/PlayFixture.h"

namespace {

using Kind = SushiDataTypes::SushiType;
using Phase = engine::TouchPhase;

// Stands in for the next lane: the front unit of a short hand follows any finger, and where the finger
// lifts over a conveyor unit it joins a unit of its kind or marks the error on another.
class StandInHand : public engine::Component {
 public:
  play_test::PlayFixture* play = nullptr;
  std::deque<Kind> kinds;
  glm::vec2 home{0, -5};
  engine::Ref<UnitSushi> front;

  void Update() override {
    if (!front && !kinds.empty()) {
      front = &play->MakeUnit(kinds.front(), home);
      kinds.pop_front();
    }
    UnitSushi* unit = front.Get();
    if (!unit) return;
    for (const auto& [finger, touch] : play->input->touchDic) {
      glm::vec2 at(touch.position);
      if (touch.phase != Phase::Ended) {
        unit->DragAction(at);
        continue;
      }
      unit->TapEndAction(at);
      if (UnitSushi* target = TargetAt(at)) {
        if (target->sushiCell->type == unit->sushiCell->type) {
          target->AddJointObj(&unit->Object());
          front.Reset();
          return;
        }
        // The real hand lets the unit glide back; this one simply deals the next.
        target->AddErrorObj();
        Rt().Destroy(&unit->Object());
        front.Reset();
        return;
      }
      unit->DragAction(home);
    }
  }

 private:
  UnitSushi* TargetAt(glm::vec2 at) {
    auto& physics = Rt().Service<engine::Physics2D>();
    if (!physics.OverlapPoint(at)) return nullptr;
    engine::RaycastHit2D hit = physics.Raycast(at, {0, -1});
    if (!hit || hit.Object()->layer != engine::Layers::NameToLayer("Lane")) return nullptr;
    return hit.Object()->GetComponent<UnitSushi>();
  }
};

using DropToScore = play_test::PlayFixture;

TEST_F(DropToScore, DropsThroughTheTouchPathAddUpOnTheScoreLabel) {
  engine::InputDriver driver(rt, true);
  auto& pause = engine::RectTransform::CreateChild(scoreLabel->Object().Parent()->Root(), "Pause");
  pause.SetAnchors({1, 1}, {1, 1});
  pause.SetSizeDelta({150, 150});
  pause.SetAnchoredPosition({-100, -100});
  pause.Object().AddComponent<engine::Image>();
  pause.Object().AddComponent<engine::Button>();

  UnitSushi& target = MakeLaneUnit(Kind::Maguro, {0, 2});
  auto& hand = rt.CreateObject("Hand").AddComponent<StandInHand>();
  hand.play = this;
  hand.kinds = {Kind::Maguro, Kind::Maguro, Kind::Shake, Kind::Maguro};
  Step();

  const glm::vec3 onTarget(0.2f, 2.1f, 0);
  auto drop = [&] { driver.DragWorld({0, -5, 0}, onTarget, 8); };
  drop();  // 2 pieces at chain 1: 100
  drop();  // 3 pieces at chain 2: 300 x 2
  drop();  // another kind: the error mark, and the chain breaks
  Step();
  EXPECT_EQ(score->combo, 0);
  EXPECT_TRUE(target.errorObj);
  // A finger that goes down on the pause button never moves the hand, wherever it lifts.
  engine::Rect button = pause.ScreenRect();
  driver.Press({button.x + button.width / 2, button.y + button.height / 2});
  driver.MoveTo(driver.ToScreen(onTarget), 8);
  driver.Release();
  Step();
  EXPECT_EQ(target.combo, 3);
  drop();  // 4 pieces at chain 1: 600
  Step();  // the target merges in its next frame
  EXPECT_EQ(target.combo, 4);
  EXPECT_EQ(score->combo, 1);
  EXPECT_EQ(score->score, 0) << "points arrive with their pop-ups";
  RunSeconds(3);
  EXPECT_EQ(score->score, 100 + 600 + 600);
  EXPECT_EQ(scoreLabel->text(), "1,300p");
}

}  // namespace
