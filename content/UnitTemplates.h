#pragma once
// The sushi units' content: the factory with one unit template per plate layout, the layout library,
// the join effects, the touch-error mark, the score and combo pop-ups, and their state graphs.
#include <memory>

#include "engine/Sprite.h"
#include "engine/anim/StateMachine.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "game/data/SushiDataTypes.h"

namespace content {

/// 100 pixels per world unit; the screen is 10.8 x 19.2 world units.
inline constexpr float kPlateWidth = 1.9f;

/// The sushi pictures of a layout's factory cell, which the sushi table's texture column indexes.
int SushiPictureCount(SushiDataTypes::LayoutType layout);
/// Adds the sushi factory "CreateSushi" and the layout library "LayoutSushi" to the data scene.
void AddSushiFactory(engine::Scene& scene);

/// The unit template of a layout: "Sushi" (the piece, with "Body" and "shadow_sushi") and "Plate" under a
/// root with the unit, its disabled box collider on the layer "Lane", and its state machine.
engine::TemplateRef MakeUnitTemplate(SushiDataTypes::LayoutType layout);
/// A particle effect that ends by itself.
engine::TemplateRef MakeEffectTemplate(const std::string& name, const std::string& sprite);
engine::TemplateRef MakeTouchErrorTemplate();
/// The pop-ups live under the play's canvasMiscFolder, a rectangle that fills the canvas.
engine::TemplateRef MakeScoreTemplate();
engine::TemplateRef MakeComboTemplate();

/// The unit: normal state "Move", "Joint" while the bool "Joint" is true, "Complete" on the trigger
/// "Complete" (which removes the unit).
engine::StateGraphRef UnitSushiGraph();
/// Floats over the unit, flies to ("TargetPX", "TargetPY"), adds its points on arrival, then goes.
engine::StateGraphRef AddScoreGraph();
engine::StateGraphRef ComboGraph();
/// The play's score label: the trigger "Add" starts a count-up to the counter's score.
engine::StateGraphRef ScoreLabelGraph();

}  // namespace content
