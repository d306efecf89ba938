/*
 * Builds the objects of the boot scene and connects them; what happens afterwards is left to the
 * components. The logo, the read-out label and the fade-out are made first, because LogoAnim is
 * handed pointers to all three at the end. The fade image stays inactive with a state machine on
 * it, whose one clip drives the dissolve through the image's material. Sounds are requested before
 * anything is built, to give their decoding the most time.
 */
#include "content/BootScene.h"

#include <memory>

#include "content/SafeArea.h"
#include "content/SoundScene.h"
#include "content/UiKit.h"
#include "engine/Camera.h"
#include "engine/SpriteRenderer.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/StateGraphBuilder.h"
#include "engine/anim/StateMachine.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/world/Material.h"
#include "game/core/LogoAnim.h"
#include "game/core/LogoFadeout.h"
#include "game/core/SkeletonAnimation.h"

namespace content {
namespace {

constexpr glm::vec4 kBackground{1, 1, 1, 1};
constexpr glm::vec4 kReadOutColor{0.35f, 0.35f, 0.35f, 1};
constexpr int kReadOutFontSize = 32;
// The fade image lies over everything the first scene draws.
constexpr int kFadeSortingOrder = 1000;

}  // namespace

void BuildBootScene(engine::Scene& scene) {
  // The map's music starts the frame the logo ends; the device decodes it, and the rest, meanwhile.
  LoadSoundsAhead(scene.Rt());

  engine::SceneObject& cameraObject = scene.CreateRoot("Main Camera");
  cameraObject.transform.SetPosition({0, 0, -10});
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.isMain = true;
  camera.backgroundColor = kBackground;

  engine::SceneObject& logo = scene.CreateRoot("Logo");
  logo.AddComponent<engine::SpriteRenderer>().sprite = SpriteOf(logo.Rt(), "logo");
  auto& skeleton = logo.AddComponent<SkeletonAnimation>();

  engine::SceneObject& canvas = scene.CreateRoot("Canvas");
  engine::RectTransform::Of(canvas);
  canvas.AddComponent<engine::Canvas>();
  engine::RectTransform& readOutRect = engine::RectTransform::CreateChild(canvas, "DebugText");
  // Anchor and pivot are both the top left corner, so the position below puts the label's own
  // corner 24 units in from the left and 24 down.
  readOutRect.SetAnchors({0, 1}, {0, 1});
  readOutRect.SetPivot({0, 1});
  readOutRect.SetSizeDelta({600, 200});
  readOutRect.SetAnchoredPosition({24, -24});
  auto& readOut = readOutRect.Object().AddComponent<engine::Text>();
  readOut.fontSize = kReadOutFontSize;
  readOut.color = kReadOutColor;
  // The label lies over the screen just to be read, so it must not catch presses.
  readOut.raycastTarget = false;
  // Finds the label by its name, which has to match the one given to CreateChild above.
  FitToSafeArea(canvas, {"DebugText"});

  engine::SceneObject& fadeRoot = scene.CreateRoot("LogoFadeout");
  auto& fadeout = fadeRoot.AddComponent<LogoFadeout>();
  // A second camera, not marked as main, so the scene's main camera stays the one made above.
  fadeout.renderCamera = &fadeRoot.AddChild("RenderCamera").AddComponent<engine::Camera>();
  engine::SceneObject& fadeCanvas = fadeRoot.AddChild("FadeCanvas");
  engine::RectTransform::Of(fadeCanvas);
  fadeCanvas.AddComponent<engine::Canvas>().sortingOrder = kFadeSortingOrder;
  engine::RectTransform& fadeRect = AddStretched(fadeCanvas, "FadeImage");
  // Switched off before the image and the state machine are added, so that the dissolve does not
  // run until the fade-out shows the object.
  fadeRect.Object().SetActive(false);
  auto& fadeImage = AddImage(fadeRect.Object(), "");
  fadeImage.material = std::make_shared<engine::Material>("LogoFadeout");
  fadeImage.material->SetFloat("_Aspect", 1);
  fadeImage.material->SetFloat("_DebugTime", 0);
  fadeout.fadeImage = &fadeImage;
  // The snapshot dissolves over the three seconds it outlives the boot, from the moment it is shown.
  auto dissolve = std::make_shared<engine::AnimationClip>("LogoDissolve", LogoFadeout::kShowSeconds, false);
  // One eased value from 0 to 1 feeds both material numbers: _Dissolve takes it as it is,
  // _DebugTime takes it in seconds. With three seconds, a value of 0.5 sets them to 0.5 and 1.5.
  dissolve->AddCurve("", engine::AnimationCurve::EaseInOut(0, 0, LogoFadeout::kShowSeconds, 1),
                     [](engine::SceneObject& o, float v) {
                       // The clip reaches its image through the object it plays on; without an
                       // image there the curve does nothing.
                       if (auto* image = o.GetComponent<engine::Image>()) {
                         image->InstanceMaterial().SetFloat("_DebugTime", v * LogoFadeout::kShowSeconds);
                         image->InstanceMaterial().SetFloat("_Dissolve", v);
                       }
                     });
  engine::StateGraphBuilder graph;
  graph.State("Dissolve").Clip(dissolve);
  auto& machine = fadeRect.Object().AddComponent<engine::StateMachine>(graph.Build());
  // The dissolve keeps to real time, so a changed or stopped game time does not stretch it.
  machine.updateMode = engine::StateMachine::UpdateMode::Unscaled;

  auto& boot = scene.CreateRoot("LogoAnim").AddComponent<LogoAnim>();
  boot.skeletonAnimation = &skeleton;
  boot.logoFadeout = &fadeout;
  boot.debugText = &readOut;
}

}  // namespace content
