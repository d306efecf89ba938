/*
 * Builds the object trees of the three lane kinds and the state graphs that time them. Each
 * template puts its lane component and a state machine on one root; parameters named by the lane
 * classes steer the graph, and behaviours attached to its states react. The next and append graphs
 * run through the same rare, super rare and fever stages, the append one with a display before
 * each of the first two ends. Graphs and the display clip are function statics, built on first use
 * and shared, so they must hold no data of a single lane.
 */
#include "content/LaneTemplates.h"

#include <memory>
#include <string>

#include "content/UiKit.h"
#include "engine/SpriteRenderer.h"
#include "engine/anim/StateGraphBuilder.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/lanes/LaneAppend.h"
#include "game/lanes/LaneMain.h"
#include "game/lanes/LaneMainMove.h"
#include "game/lanes/LaneMainReady.h"
#include "game/lanes/LaneMainStop.h"
#include "game/lanes/LaneNext.h"
#include "game/lanes/LaneNextAdd.h"
#include "game/lanes/LaneNextReaction.h"
#include "game/lanes/LanePicture.h"

namespace content {
namespace {

using AppearRate = SushiData::AppearRate;
using Curve = engine::AnimationCurve;

constexpr int kBeltOrder = 0;   // below the units (100)
constexpr int kTrayOrder = 10;  // below the hand's units (500)
// Above the belt's units (100) and just below the hand's (500), so the glow does not cover the
// hand.
constexpr int kGlowOrder = 490;
// A belt tile is 2 wide, the picture's own width: it repeats twice per spacing of 4, so it scrolls on
// without a jump when a unit enters.
constexpr float kBeltTile = 2;
// Ten tiles of 2 make 20 units, enough for the 15 between the markers plus the tile and a half
// before Start.
constexpr int kBeltTiles = 10;

// The rate is captured by value because the returned function outlives this call.
std::function<void(LaneNextAdd&)> Adds(AppearRate rate) {
  return [rate](LaneNextAdd& add) { add.addType = rate; };
}

}  // namespace

engine::TemplateRef MakeMainLaneTemplate() {
  return engine::MakeTemplate("LaneMain", [](engine::SceneObject& root) {
    engine::SceneObject& start = root.AddChild("Start");
    start.transform.SetLocalPosition({-kBeltHalfLength, 0, 0});
    engine::SceneObject& end = root.AddChild("End");
    end.transform.SetLocalPosition({kBeltHalfLength, 0, 0});
    auto& lane = root.AddComponent<LaneMain>();
    lane.startObj = &start;
    lane.endObj = &end;

    auto& belt = root.AddComponent<LanePicture>();
    belt.sprite = SpriteOf(root.Rt(), "belt");
    belt.tileCount = kBeltTiles;
    belt.tileStep = kBeltTile;
    // The x is -7.5 - 1.5 * 2 = -10.5, a tile and a half to the left of the Start marker.
    belt.tilePosition = {-kBeltHalfLength - 1.5f * kBeltTile, -0.1f, 0};
    belt.sortingOrder = kBeltOrder;

    root.AddComponent<engine::StateMachine>(MainLaneGraph());
  });
}

engine::TemplateRef MakeNextLaneTemplate() {
  return engine::MakeTemplate("LaneNext", [](engine::SceneObject& root) {
    auto& lane = root.AddComponent<LaneNext>();
    // The tray below uses the same point, so the arc and its picture move together when the
    // constant changes.
    lane.basePos = kNextLaneBasePos;
    auto& tray = root.AddComponent<LanePicture>();
    tray.sprite = SpriteOf(root.Rt(), "next_lane");
    tray.tilePosition = kNextLaneBasePos;
    tray.sortingOrder = kTrayOrder;
    root.AddComponent<engine::StateMachine>(NextLaneGraph());
  });
}

engine::TemplateRef MakeAppendLaneTemplate() {
  return engine::MakeTemplate("LaneAppend", [](engine::SceneObject& root) {
    // "Flash" and, further down, "Move" are paths that DisplayClip animates; renaming a child here
    // needs the same change there.
    engine::SceneObject& glow = root.AddChild("Flash");
    auto& glowRenderer = glow.AddComponent<engine::SpriteRenderer>();
    glowRenderer.sprite = SpriteOf(root.Rt(), "flash");
    // A glow: drawn at half the screen's resolution where the filler can, with no change a player sees.
    if (glowRenderer.sprite && glowRenderer.sprite->texture) glowRenderer.sprite->texture->soft = true;
    glowRenderer.sortingOrder = kGlowOrder;
    // Alpha 0 keeps the glow unseen until the display clip raises it. The clip writes alpha alone,
    // so the tint set here stays.
    glowRenderer.color = {1, 0.95f, 0.6f, 0};
    engine::SceneObject& holder = root.AddChild("Move");
    auto& lane = root.AddComponent<LaneAppend>();
    lane.moveTransform = &holder;
    // The same shared clip that the two display states of AppendLaneGraph play.
    lane.dispAnim = DisplayClip();
    root.AddComponent<engine::StateMachine>(AppendLaneGraph());
  });
}

engine::StateGraphRef MainLaneGraph() {
  static const engine::StateGraphRef graph = [] {
    engine::StateGraphBuilder b;
    b.Bool(LaneMain::kStop);
    b.State("Ready").Length(1).Behaviour<LaneMainReady>();
    b.State("Move").Loop().Behaviour<LaneMainMove>();
    b.State("Stop").Loop().Behaviour<LaneMainStop>();
    b.Transition("Ready", "Move").ExitTime(1);
    // This can interrupt Ready too. The way back leads to Move, so a lane stopped 0.4 seconds into
    // Ready skips the remaining 0.6.
    b.AnyStateTransition("Stop").IfTrue(LaneMain::kStop);
    b.Transition("Stop", "Move").IfFalse(LaneMain::kStop);
    return b.Build();
  }();
  return graph;
}

engine::StateGraphRef NextLaneGraph() {
  static const engine::StateGraphRef graph = [] {
    engine::StateGraphBuilder b;
    b.Float(LaneNext::kRareTime).Float(LaneNext::kSuperRareTime).Float(LaneNext::kFeverTime);
    b.Trigger(LaneNext::kStart).Trigger(LaneNext::kBaseStart).Trigger(LaneNext::kStop);
    b.State("Idle").Loop().Behaviour<LaneNextReaction>();
    // The parameter is the speed of a one-second state, so it has to be 1 / seconds: 0.05 gives a
    // wait of 20 seconds. At 0 the wait would not end.
    b.State("WaitRare").SpeedParameter(LaneNext::kRareTime).Behaviour<LaneNextReaction>();
    b.State("Rare").Behaviour<LaneNextAdd>(Adds(AppearRate::R1));
    b.State("WaitSuperRare").SpeedParameter(LaneNext::kSuperRareTime).Behaviour<LaneNextReaction>();
    b.State("SuperRare").Behaviour<LaneNextAdd>(Adds(AppearRate::SR1));
    b.State("WaitFever").SpeedParameter(LaneNext::kFeverTime).Behaviour<LaneNextReaction>();
    // No transition leaves Fever or returns to Idle, so a machine runs this sequence once.
    b.State("Fever").Loop().Behaviour<LaneNextAdd>(Adds(AppearRate::None)).Behaviour<LaneNextReaction>();
    b.Transition("Idle", "WaitRare").IfTrigger(LaneNext::kStart);
    // The event states pass at once, so that each wait starts when the one before ends.
    b.Transition("WaitRare", "Rare").ExitTime(1);
    b.Transition("Rare", "WaitSuperRare").ExitTime(0);
    b.Transition("WaitSuperRare", "SuperRare").ExitTime(1);
    b.Transition("SuperRare", "WaitFever").ExitTime(0);
    b.Transition("WaitFever", "Fever").ExitTime(1);
    return b.Build();
  }();
  return graph;
}

engine::StateGraphRef AppendLaneGraph() {
  static const engine::StateGraphRef graph = [] {
    engine::StateGraphBuilder b;
    b.Float(LaneAppend::kRareTime).Float(LaneAppend::kSuperRareTime).Float(LaneAppend::kFeverTime);
    b.Trigger(LaneAppend::kStart);
    b.State("Idle").Loop();
    // For the display to end on the next lane's event, this wait must be kDisplayLength shorter
    // than that lane's: an event after 20 seconds takes 18 of waiting, speed 1 / 18, and 2 of
    // display.
    b.State("WaitRare").SpeedParameter(LaneAppend::kRareTime);
    b.State("DispRare").Clip(DisplayClip()).Behaviour<LaneNextAdd>(Adds(AppearRate::R1));
    b.State("WaitSuperRare").SpeedParameter(LaneAppend::kSuperRareTime);
    b.State("DispSuperRare").Clip(DisplayClip()).Behaviour<LaneNextAdd>(Adds(AppearRate::SR1));
    // Begins as the second display ends and has no display after it, so unlike the two waits above
    // it needs no shortening.
    b.State("WaitFever").SpeedParameter(LaneAppend::kFeverTime);
    b.State("Fever").Loop();
    b.Transition("Idle", "WaitRare").IfTrigger(LaneAppend::kStart);
    b.Transition("WaitRare", "DispRare").ExitTime(1);
    b.Transition("DispRare", "WaitSuperRare").ExitTime(1);
    b.Transition("WaitSuperRare", "DispSuperRare").ExitTime(1);
    b.Transition("DispSuperRare", "WaitFever").ExitTime(1);
    b.Transition("WaitFever", "Fever").ExitTime(1);
    return b.Build();
  }();
  return graph;
}

engine::AnimationClipRef DisplayClip() {
  static const engine::AnimationClipRef clip = [] {
    // The last keys below stand at a plain 2, so they must change together with kDisplayLength. At
    // 1.5 the clip would end with scaleMulti short of 1 and the glow still lit.
    auto c = std::make_shared<engine::AnimationClip>("AppendDisplay", kDisplayLength);
    // Shown at full size first, then shrinking to its slot's size as it is handed over.
    c->AddCurve(
        "", Curve{{0, 0, Curve::Interpolation::Constant}, {1.2f, 0, Curve::Interpolation::Smooth}, {2, 1}},
        [](engine::SceneObject& obj, float value) {
          if (auto* lane = obj.GetComponent<LaneAppend>()) lane->scaleMulti = value;
        });
    // Two hops: up to 0.35 and down again by 0.35 seconds, then a smaller one of 0.12 that lands
    // at 0.6.
    c->AddCurve("Move", Curve{{0, 0}, {0.15f, 0.35f}, {0.35f, 0}, {0.5f, 0.12f}, {0.6f, 0}},
                [](engine::SceneObject& obj, float value) {
                  // Replaces the whole local position, so any offset given to the holder is lost
                  // once a display plays.
                  obj.transform.SetLocalPosition({0, value, 0});
                });
    // Zero at both ends, so the glow rises from its unseen start and is gone again before the next
    // wait.
    c->AddCurve("Flash", Curve{{0, 0}, {0.2f, 0.9f}, {1.4f, 0.6f}, {2, 0}},
                [](engine::SceneObject& obj, float value) {
                  if (auto* glow = obj.GetComponent<engine::SpriteRenderer>()) glow->color.w = value;
                });
    c->AddCurve("Flash", Curve{{0, 0.4f}, {0.3f, 0.9f}, {2, 0.6f}},
                [](engine::SceneObject& obj, float value) { obj.transform.SetLocalScale(glm::vec3(value)); });
    return c;
  }();
  return clip;
}

}  // namespace content
