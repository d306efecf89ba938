/*
 * Builds the templates and libraries that the game makes its sushi units, effects and score
 * pop-ups from. AddSushiFactory is the entry: it creates one factory cell per layout, with a unit
 * template and the matching pictures, then the shared effect and pop-up templates, and last a
 * library of arrangements for joined units. The templates get their behaviour from state graphs at
 * the end of the file. Each graph is built on first use and then shared by all that ask for it.
 */
#include "content/UnitTemplates.h"

#include <string>
#include <vector>

#include "content/UiKit.h"
#include "engine/EnumReflect.h"
#include "engine/ParticleSystem.h"
#include "engine/SpriteRenderer.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/StateGraphBuilder.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/world/BoxCollider2D.h"
#include "game/play/AnimAddScoreEnd.h"
#include "game/play/TextAddScore.h"
#include "game/play/TextCombo.h"
#include "game/play/TextScore.h"
#include "game/play/TextScoreStateEnd.h"
#include "game/presentation/CommonAnimDestroy.h"
#include "game/presentation/CommonAnimMove.h"
#include "game/units/ActionPlate.h"
#include "game/units/ActionSushi.h"
#include "game/units/CreateSushi.h"
#include "game/units/CreateSushiCell.h"
#include "game/units/LayoutSushi.h"
#include "game/units/LayoutSushiCell.h"
#include "game/units/UnitStateComplete.h"
#include "game/units/UnitStateJoint.h"
#include "game/units/UnitStateMove.h"
#include "game/units/UnitSushi.h"

namespace content {
namespace {

using Layout = SushiDataTypes::LayoutType;
using Kind = SushiDataTypes::SushiType;

constexpr int kUnitOrder = 100;  // UnitSushi::orgSortingOrder
// Marks are drawn over units (110 against 100), and effects over both.
constexpr int kMarkOrder = 110;
constexpr int kEffectOrder = 600;
constexpr float kPieceZ = -0.1f;

/// Where the single piece rests on its plate.
glm::vec2 PieceRest(Layout layout) {
  switch (layout) {
    case Layout::Kappa:
      return {0, 0.12f};
    case Layout::Goya:
      return {0, 0.1f};
    default:
      return {0, 0.15f};
  }
}

// Lower pieces lie nearer the camera, so that they are drawn over the ones behind them.
float PieceDepth(float y) { return kPieceZ - 0.1f + 0.1f * y; }

// `sprite` may be null: a unit template serves a whole layout, so its piece and plate have no
// picture of their own yet.
engine::SpriteRenderer& AddRenderer(engine::SceneObject& obj, std::shared_ptr<engine::Sprite> sprite,
                                    int order) {
  auto& renderer = obj.AddComponent<engine::SpriteRenderer>();
  renderer.sprite = std::move(sprite);
  renderer.sortingOrder = order;
  return renderer;
}

// --- clips ---

using Setter = engine::AnimationClip::Setter;

// Looks the label up at each call and does nothing on an object without one. The w component is
// the alpha.
Setter LabelAlpha() {
  return [](engine::SceneObject& obj, float value) {
    if (auto* label = obj.GetComponent<engine::RichTextLabel>()) label->color.w = value;
  };
}

Setter SpriteScale() {
  return [](engine::SceneObject& obj, float value) { obj.transform.SetLocalScale({value, value, 1}); };
}

// The fade-in takes 0.1 seconds whatever the length; the rest is the time the label stays visible.
// With a length of 0.6 that leaves 0.5 seconds.
engine::AnimationClipRef AppearClip(const std::string& name, float length) {
  auto clip = std::make_shared<engine::AnimationClip>(name, length);
  clip->AddCurve("", engine::AnimationCurve{{0, 0}, {0.1f, 1}}, LabelAlpha());
  return clip;
}

// Unlike the fade-in, the fade-out is spread over the whole clip, so `length` sets its speed.
engine::AnimationClipRef VanishClip(const std::string& name, float length) {
  auto clip = std::make_shared<engine::AnimationClip>(name, length);
  clip->AddCurve("", engine::AnimationCurve::Linear(0, 1, length, 0), LabelAlpha());
  return clip;
}

// The flight starts by letting go of the unit, so the move starts where the pop-up floats now.
engine::AnimationClipRef FlyClip(float length) {
  auto clip = std::make_shared<engine::AnimationClip>("AddScoreFly", length);
  // The curve serves only to run the setter during the clip. Its value stays 0, which is not above
  // 0.5, so useSushiPos becomes false.
  clip->AddCurve("", engine::AnimationCurve{{0, 0, engine::AnimationCurve::Interpolation::Constant}},
                 [](engine::SceneObject& obj, float value) {
                   if (auto* popup = obj.GetComponent<TextAddScore>()) popup->useSushiPos = value > 0.5f;
                 });
  return clip;
}

// --- layouts ---

struct Arrangement {
  // Centres of the pieces relative to the unit; their number is the number of pieces the
  // arrangement is for.
  std::vector<glm::vec2> pieces;
  float pieceScale;
  glm::vec2 plateScale;
};

// Child 0 serves Normal and Gunkan, child 1 Kappa, child 2 Goya; each lists 2, 3 and 4 pieces.
const std::vector<Arrangement>& ArrangementsOf(int set) {
  // The order inside a set matters: AddLayoutSet names the entries 2, 3 and 4 by counting, not by
  // looking at the number of pieces. More pieces go with a smaller piece scale and a larger plate,
  // as in the first set: 0.8, 0.72, 0.68 against plate widths of 1.25, 1.45, 1.55.
  static const std::vector<Arrangement> sets[3] = {
      {
          {{{-0.42f, 0.22f}, {0.42f, 0.08f}}, 0.8f, {1.25f, 1.15f}},
          {{{-0.55f, 0.3f}, {0, 0.15f}, {0.55f, 0}}, 0.72f, {1.45f, 1.3f}},
          {{{-0.42f, 0.38f}, {0.42f, 0.38f}, {-0.42f, -0.02f}, {0.42f, -0.02f}}, 0.68f, {1.55f, 1.45f}},
      },
      {
          {{{-0.38f, 0.12f}, {0.38f, 0.12f}}, 0.75f, {1.2f, 1.1f}},
          {{{-0.42f, 0}, {0.42f, 0}, {0, 0.38f}}, 0.68f, {1.35f, 1.3f}},
          {{{-0.38f, 0.35f}, {0.38f, 0.35f}, {-0.38f, -0.05f}, {0.38f, -0.05f}}, 0.62f, {1.45f, 1.4f}},
      },
      {
          {{{-0.4f, 0.1f}, {0.4f, 0.1f}}, 0.78f, {1.25f, 1.1f}},
          {{{-0.42f, 0}, {0.42f, 0}, {0, 0.4f}}, 0.7f, {1.35f, 1.3f}},
          {{{-0.6f, 0}, {0, 0}, {0.6f, 0}, {0, 0.42f}}, 0.6f, {1.5f, 1.35f}},
      },
  };
  // `set` is not checked and must be 0, 1 or 2.
  return sets[set];
}

// Creates one child per arrangement, named after its piece count, holding "Sushi0", "Sushi1" and
// so on, followed by "Plate". The cell component is added last, when the tree below it is
// complete.
void AddLayoutSet(engine::SceneObject& library, const std::string& name, int set) {
  engine::SceneObject& cellObj = library.AddChild(name);
  int pieces = 2;
  for (const Arrangement& arrangement : ArrangementsOf(set)) {
    engine::SceneObject& item = cellObj.AddChild(std::to_string(pieces++));
    int n = 0;
    for (glm::vec2 p : arrangement.pieces) {
      engine::SceneObject& piece = item.AddChild("Sushi" + std::to_string(n++));
      piece.AddComponent<ActionSushi>();
      // In the first set's row of three, heights 0.3, 0.15 and 0 give depths -0.17, -0.185 and
      // -0.2, so the rightmost piece overlaps its neighbour.
      piece.transform.SetLocalPosition({p, PieceDepth(p.y)});
      piece.transform.SetLocalScale(glm::vec3(arrangement.pieceScale));
    }
    engine::SceneObject& plate = item.AddChild("Plate");
    plate.AddComponent<ActionPlate>();
    plate.transform.SetLocalScale({arrangement.plateScale, 1});
  }
  cellObj.AddComponent<LayoutSushiCell>();
}

// --- factory ---

// Sushi pictures of a layout by the table's texture column (the order of the shipped sushi table).
std::vector<Kind> KindsOf(Layout layout) {
  // The position in a list is the picture's index in the cell's textureArray, so reordering or
  // inserting a kind shifts the pictures against the table's columns.
  switch (layout) {
    case Layout::Normal:
      return {Kind::Maguro, Kind::Shake, Kind::Ebi,    Kind::Buri,
              Kind::Tamago, Kind::Anago, Kind::Katsuo, Kind::Saba};
    case Layout::Gunkan:
      return {Kind::Ikura, Kind::Uni};
    case Layout::Kappa:
      return {Kind::Kappa};
    case Layout::Goya:
      return {Kind::Inari};
  }
  // Reached only for a value outside the enum; it gives no pictures and a count of 0.
  return {};
}

}  // namespace

// Counts the same list the factory fills textureArray from, so an index below this number has an
// entry there.
int SushiPictureCount(Layout layout) { return static_cast<int>(KindsOf(layout).size()); }

// Creates two roots, "CreateSushi" and "LayoutSushi". On both, the main component is added after
// the child cells, so it finds them in place.
void AddSushiFactory(engine::Scene& scene) {
  engine::SceneObject& factoryObj = scene.CreateRoot("CreateSushi");
  engine::Runtime& rt = factoryObj.Rt();
  for (Layout layout : engine::Enum<Layout>::Members()) {
    engine::SceneObject& cellObj = factoryObj.AddChild(std::string(engine::Enum<Layout>::Name(layout)));
    auto& cell = cellObj.AddComponent<CreateSushiCell>();
    cell.templateObj = MakeUnitTemplate(layout);
    for (Kind kind : KindsOf(layout))
      cell.textureArray.push_back(SpriteOf(rt, "sushi_" + std::string(engine::Enum<Kind>::Name(kind))));
  }
  auto& factory = factoryObj.AddComponent<CreateSushi>();
  // Plates are stored in the order of the enum's members, so a dish type's place among them is its
  // index in dishArray.
  for (auto dish : engine::Enum<SushiDataTypes::DishType>::Members())
    factory.dishArray.push_back(
        SpriteOf(rt, "plate_" + std::string(engine::Enum<SushiDataTypes::DishType>::Name(dish))));
  factory.tamaObj = MakeEffectTemplate("effect_tama", "effect_tama");
  factory.bouObj = MakeEffectTemplate("effect_bou", "effect_bou");
  factory.smokeObj = MakeEffectTemplate("effect_smoke", "effect_smoke");
  factory.touchErrorObj = MakeTouchErrorTemplate();
  factory.scoreTemplate = MakeScoreTemplate();
  factory.comboTemplate = MakeComboTemplate();

  engine::SceneObject& library = scene.CreateRoot("LayoutSushi");
  // The names and set numbers must agree with ArrangementsOf: 0 is shared by Normal and Gunkan, 1
  // is Kappa and 2 is Goya.
  AddLayoutSet(library, "NormalGunkan", 0);
  AddLayoutSet(library, "Kappa", 1);
  AddLayoutSet(library, "Goya", 2);
  library.AddComponent<LayoutSushi>();
}

// Describes a single-piece unit: a root with a "Sushi" child (body and shadow) and a "Plate"
// child, wired to UnitSushi through sushiAct and plateAct. `layout` is captured by value, because
// the builder function may run after this call has returned.
engine::TemplateRef MakeUnitTemplate(Layout layout) {
  const std::string name = "UnitSushi_" + std::string(engine::Enum<Layout>::Name(layout));
  return engine::MakeTemplate(name, [layout](engine::SceneObject& root) {
    engine::Runtime& rt = root.Rt();
    root.layer = engine::Layers::NameToLayer("Lane");

    // The piece comes before the plate: the unit's start keeps the components of its last child.
    engine::SceneObject& piece = root.AddChild("Sushi");
    glm::vec2 rest = PieceRest(layout);
    piece.transform.SetLocalPosition({rest, PieceDepth(rest.y)});
    auto& sushi = piece.AddComponent<ActionSushi>();
    engine::SceneObject& body = piece.AddChild("Body");
    sushi.bodyRenderer = &AddRenderer(body, nullptr, kUnitOrder);
    engine::SceneObject& shadow = piece.AddChild(ActionSushi::kShadowName);
    // The shadow has the same sorting order as the body, so depth decides: 0.05 further back puts
    // it behind the body. With a piece at -0.185 it lies at -0.135, still in front of the plate.
    shadow.transform.SetLocalPosition({0, -0.42f, 0.05f});
    AddRenderer(shadow, SpriteOf(rt, "shadow_sushi"), kUnitOrder).color = {1, 1, 1, 0.6f};

    engine::SceneObject& plateObj = root.AddChild("Plate");
    auto& plate = plateObj.AddComponent<ActionPlate>();
    plate.bodyRenderer = &AddRenderer(plateObj, nullptr, kUnitOrder);

    auto& unit = root.AddComponent<UnitSushi>();
    unit.sushiAct = &sushi;
    unit.plateAct = &plate;
    auto& collider = root.AddComponent<engine::BoxCollider2D>(glm::vec2(kPlateWidth, 1.4f));
    // A new unit starts with its collider off, so it cannot be hit until something enables it.
    collider.SetEnabled(false);
    root.AddComponent<engine::StateMachine>(UnitSushiGraph());
  });
}

// `name` only names the template; `sprite` selects both the picture and the numbers below. A
// sprite other than "effect_tama" and "effect_bou" gets the last, smoke-like set.
engine::TemplateRef MakeEffectTemplate(const std::string& name, const std::string& sprite) {
  return engine::MakeTemplate(name, [sprite](engine::SceneObject& root) {
    auto& particles = root.AddComponent<engine::ParticleSystem>();
    particles.sprite = SpriteOf(root.Rt(), sprite);
    // Sparks, bubbles and smoke: soft, drawn by the software filler at the nearest texel at any size.
    if (particles.sprite && particles.sprite->texture) particles.sprite->texture->soft = true;
    // Together these make a single burst in all directions: nothing is emitted over time, so
    // burstCount is the whole number of particles. The object destroys itself when the system
    // stops, so the code that spawns it need not clean up.
    particles.loop = false;
    particles.rateOverTime = 0;
    particles.spreadAngle = 360;
    particles.stopAction = engine::ParticleSystem::StopAction::Destroy;
    particles.sortingOrder = kEffectOrder;
    // Many small sparks pulled down by gravity. At 4.5 units a second for 0.5 seconds, the fastest
    // would travel 2.25 units without it.
    if (sprite == "effect_tama") {
      particles.duration = 0.2f;
      particles.startLifetime = 0.5f;
      particles.burstCount = 14;
      particles.startSpeedMin = 2.5f;
      particles.startSpeedMax = 4.5f;
      particles.startSize = 0.3f;
      particles.gravityModifier = 0.6f;
    } else if (sprite == "effect_bou") {
      particles.duration = 0.2f;
      particles.startLifetime = 0.35f;
      particles.burstCount = 8;
      particles.startSpeedMin = 4;
      particles.startSpeedMax = 6;
      particles.startSize = 0.5f;
    } else {
      // Fewer, larger and slower particles that live longest: at most 1.6 times 0.8, or 1.28 units
      // of travel.
      particles.duration = 0.3f;
      particles.startLifetime = 0.8f;
      particles.burstCount = 12;
      particles.startSpeedMin = 0.8f;
      particles.startSpeedMax = 1.6f;
      particles.startSize = 1.2f;
      particles.startColor = {1, 1, 1, 0.9f};
    }
  });
}

engine::TemplateRef MakeTouchErrorTemplate() {
  return engine::MakeTemplate("TouchError", [](engine::SceneObject& root) {
    AddRenderer(root, SpriteOf(root.Rt(), "touch_error"), kMarkOrder);
    static const engine::StateGraphRef graph = [] {
      auto pop = std::make_shared<engine::AnimationClip>("TouchErrorPop", 0.25f);
      // Grows from nothing to 1.25 times its size in 0.15 seconds, then settles at 1 by 0.25, the
      // end of the clip.
      pop->AddCurve("", engine::AnimationCurve{{0, 0}, {0.15f, 1.25f}, {0.25f, 1}}, SpriteScale());
      engine::StateGraphBuilder b;
      b.State("Pop").Clip(pop);
      return b.Build();
    }();
    root.AddComponent<engine::StateMachine>(graph);
  });
}

namespace {

// Prepares the root as a 600 by 160 rectangle around its parent's centre with an empty label that
// stays on one line. The returned label lets each pop-up set its own font size.
engine::RichTextLabel& AddPopupLabel(engine::SceneObject& root, glm::vec4 color) {
  auto& rect = engine::RectTransform::Of(root);
  rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect.SetSizeDelta({600, 160});
  // Like every kit label, pop-ups never take a touch away from the lanes below them.
  return AddLabel(root, "", {.color = color, .wordWrap = false});
}

}  // namespace

// AddPopupLabel has to run first, because it sets up the RectTransform that the pop-up then keeps
// a pointer to. The same holds for MakeComboTemplate.
engine::TemplateRef MakeScoreTemplate() {
  return engine::MakeTemplate("AddScore", [](engine::SceneObject& root) {
    AddPopupLabel(root, {1, 0.86f, 0.2f, 1}).fontSize = 44;
    auto& popup = root.AddComponent<TextAddScore>();
    popup.rectTransform = root.GetComponent<engine::RectTransform>();
    root.AddComponent<engine::StateMachine>(AddScoreGraph());
  });
}

engine::TemplateRef MakeComboTemplate() {
  return engine::MakeTemplate("Combo", [](engine::SceneObject& root) {
    engine::RichTextLabel& label = AddPopupLabel(root, {1, 0.45f, 0.2f, 1});
    // With the em scale below, one em of spacing comes to 4.8 units at this size.
    label.fontSize = 48;
    // The Japanese suffix counts its spacing in ems of a tenth of the size.
    label.emScale = 0.1f;
    auto& popup = root.AddComponent<TextCombo>();
    popup.rectTransform = root.GetComponent<engine::RectTransform>();
    root.AddComponent<engine::StateMachine>(ComboGraph());
  });
}

// A unit switches between Move and Joint as the joint parameter changes, and the complete trigger
// takes it to Complete from any state. No transition leads out of Complete, so a completed unit
// does not return to moving.
engine::StateGraphRef UnitSushiGraph() {
  static const engine::StateGraphRef graph = [] {
    engine::StateGraphBuilder b;
    b.Bool(UnitSushi::kJointParameter).Trigger(UnitSushi::kCompleteTrigger);
    b.State("Move").Behaviour<UnitStateMove>();
    b.State("Joint").Behaviour<UnitStateJoint>();
    b.State("Complete").Behaviour<UnitStateComplete>();
    b.Transition("Move", "Joint").IfTrue(UnitSushi::kJointParameter);
    b.Transition("Joint", "Move").IfFalse(UnitSushi::kJointParameter);
    b.AnyStateTransition("Complete").IfTrigger(UnitSushi::kCompleteTrigger);
    return b.Build();
  }();
  return graph;
}

// Runs a score pop-up through its life: it floats for 0.6 seconds, flies for 0.45 and fades for
// 0.15, about 1.2 seconds in all. An exit time of 1 means the end of the state's clip, so changing
// a clip's length moves everything after it.
engine::StateGraphRef AddScoreGraph() {
  static const engine::StateGraphRef graph = [] {
    constexpr float kFloat = 0.6f, kFly = 0.45f, kVanish = 0.15f;
    // However large it floated, the pop-up shrinks into the score label.
    constexpr float kArrivalScale = 0.6f;
    engine::StateGraphBuilder b;
    // The target position has no useful value here and must be set on each pop-up before it flies.
    // The target scale comes with its default of 0.6.
    b.Float(TextAddScore::kTargetX).Float(TextAddScore::kTargetY);
    b.Float(CommonAnimMove::kTargetSX, kArrivalScale).Float(CommonAnimMove::kTargetSY, kArrivalScale);
    b.State("Float").Clip(AppearClip("AddScoreAppear", kFloat));
    b.State("Fly")
        .Clip(FlyClip(kFly))
        .Behaviour<CommonAnimMove>([](CommonAnimMove& move) {
          // Eases from 0 to 1 in both time and value, so the move starts and ends gently.
          move.curve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
          move.endSize.z = 1;
        })
        .Behaviour<AnimAddScoreEnd>();
    b.State("Vanish").Clip(VanishClip("AddScoreVanish", kVanish)).Behaviour<CommonAnimDestroy>();
    // An empty state that gives Vanish somewhere to leave to when its clip ends.
    b.State("Gone");
    b.Transition("Float", "Fly").ExitTime(1);
    b.Transition("Fly", "Vanish").ExitTime(1);
    b.Transition("Vanish", "Gone").ExitTime(1);
    return b.Build();
  }();
  return graph;
}

// Same scheme as AddScoreGraph without the flight: 0.8 seconds shown, of which 0.1 is the fade-in,
// then 0.2 fading, one second in all.
engine::StateGraphRef ComboGraph() {
  static const engine::StateGraphRef graph = [] {
    engine::StateGraphBuilder b;
    b.State("Show").Clip(AppearClip("ComboAppear", 0.8f));
    b.State("Vanish").Clip(VanishClip("ComboVanish", 0.2f)).Behaviour<CommonAnimDestroy>();
    b.State("Gone");
    b.Transition("Show", "Vanish").ExitTime(1);
    b.Transition("Vanish", "Gone").ExitTime(1);
    return b.Build();
  }();
  return graph;
}

engine::StateGraphRef ScoreLabelGraph() {
  static const engine::StateGraphRef graph = [] {
    engine::StateGraphBuilder b;
    b.Trigger(TextScore::kAddTrigger);
    b.State("Idle");
    // Has no clip, so its length is given directly; the exit time below counts against these 0.5
    // seconds.
    b.State("Add").Length(0.5f).Behaviour<TextScoreStateEnd>();
    // Add may interrupt itself, so points arriving during it restart the state. A second trigger
    // after 0.3 seconds moves the return to Idle from 0.5 to 0.8.
    b.AnyStateTransition("Add").IfTrigger(TextScore::kAddTrigger).CanTransitionToSelf();
    b.Transition("Add", "Idle").ExitTime(1);
    return b.Build();
  }();
  return graph;
}

}  // namespace content
