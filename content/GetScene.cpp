/*
 * Builds the unlock's object tree and the state graph that animates it. MainGet, on the root,
 * receives pointers to the canvas, the flash, the picture, the message and the object that holds
 * what is presented. The root's state machine plays the reveal once and then loops the idle clip.
 * Clips find their targets by child path, so the names given while building must match the paths
 * in the curves.
 */
#include "content/GetScene.h"

#include <memory>
#include <string>

#include "content/UiKit.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/StateGraphBuilder.h"
#include "engine/anim/StateMachine.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/map/MainGet.h"
#include "game/play/TextBase.h"

namespace content {
namespace {

using engine::AnimationCurve;
using Interp = engine::AnimationCurve::Interpolation;

void Scale(engine::SceneObject& o, float v) { o.transform.SetLocalScale(glm::vec3(v, v, 1)); }

}  // namespace

engine::StateGraphRef GetRevealGraph() {
  auto reveal = std::make_shared<engine::AnimationClip>("GetReveal", 0.8f);
  // The presented object stays at scale 0 for 0.15 seconds, overshoots to 1.2 at 0.55 and settles
  // at 1 as the clip ends.
  reveal->AddCurve(
      "Main",
      {{0, 0, Interp::Constant}, {0.15f, 0, Interp::Smooth}, {0.55f, 1.2f, Interp::Smooth}, {0.8f, 1}},
      Scale);
  reveal->AddCurve("Canvas/Flash", {{0, 0.2f, Interp::Smooth}, {0.35f, 1.6f, Interp::Smooth}, {0.8f, 1}},
                   Scale);
  // A second curve on the same object drives its alpha alone; it ends at 0.85, and the idle clip
  // has no alpha curve.
  reveal->AddCurve("Canvas/Flash", {{0, 0, Interp::Smooth}, {0.25f, 1, Interp::Smooth}, {0.8f, 0.85f}},
                   [](engine::SceneObject& o, float v) {
                     if (auto* image = o.GetComponent<engine::Image>()) image->color.w = v;
                   });
  reveal->AddCurve("Canvas/Message", {{0, 0, Interp::Constant}, {0.5f, 0, Interp::Smooth}, {0.8f, 1}}, Scale);
  auto idle = std::make_shared<engine::AnimationClip>("GetIdle", 2.0f, true);
  // Starts and ends at 1, the scale the reveal leaves the flash at, so neither the hand-over nor
  // the loop jumps.
  idle->AddCurve("Canvas/Flash", {{0, 1, Interp::Smooth}, {1, 1.08f, Interp::Smooth}, {2, 1}}, Scale);
  idle->AddCurve("Canvas/Oshushi",
                 {{0, 1, Interp::Smooth},
                  {0.5f, 1.06f, Interp::Smooth},
                  {1, 1, Interp::Smooth},
                  {1.5f, 1.06f, Interp::Smooth},
                  {2, 1}},
                 Scale);

  engine::StateGraphBuilder b;
  b.State("Reveal").Clip(reveal);
  b.State("Idle").Clip(idle);
  // Taken after one full pass of the reveal, 0.8 seconds; no transition leads out of Idle.
  b.Transition("Reveal", "Idle").ExitTime(1);
  return b.Build();
}

void BuildGetScene(engine::Scene& scene) {
  static const engine::StateGraphRef reveal = GetRevealGraph();
  engine::SceneObject& root = scene.CreateRoot("Get");
  auto& main = root.AddComponent<MainGet>();

  // Above the play's screen; the presented object draws above this canvas on the UI layer.
  engine::SceneObject& canvasObject = root.AddChild("Canvas");
  engine::RectTransform::Of(canvasObject);
  auto& canvas = canvasObject.AddComponent<engine::Canvas>();
  canvas.sortingOrder = 10;
  main.canvas = &canvas;

  // Nothing here takes touches: a finished touch anywhere leaves the unlock.
  engine::RectTransform& flash = AddRect(canvasObject, "Flash", {0, 60}, {1500, 1500});
  main.flashImage = &AddImage(flash.Object(), "flash");

  engine::RectTransform& oshushi = AddRect(canvasObject, "Oshushi", {0, 60}, {900, 700});
  main.oshushiObj = &oshushi.Object();
  const glm::vec3 flowers[] = {
      {-360, 220, 1.4f}, {380, 250, 1.1f}, {-400, -180, 1.0f}, {350, -220, 1.5f}, {0, 330, 0.9f}};
  int n = 0;
  // The third number sizes the flower: 1.4 gives a square of 64 * 1.4 * 1.6 = 143.36 units. As
  // children of Oshushi, the flowers swell with it in idle.
  for (const glm::vec3& f : flowers) {
    engine::RectTransform& flower = AddRect(oshushi.Object(), "Flower" + std::to_string(++n), {f.x, f.y},
                                            {64 * f.z * 1.6f, 64 * f.z * 1.6f});
    AddImage(flower.Object(), "flower");
  }

  engine::RectTransform& message = AddRect(canvasObject, "Message", {0, -520}, {1000, 300});
  main.messageText = &AddText(message.Object(), "", "", {.fontSize = 80});

  // A child of the root, not of the canvas: the reveal scales it by the path "Main".
  engine::SceneObject& presented = root.AddChild("Main");
  main.mainTransform = &presented;

  root.AddComponent<engine::StateMachine>(reveal);
}

}  // namespace content
