#pragma once
// The lanes' content: the conveyor, next and append lane templates with their state graphs and the
// append lane's display animation. 100 pixels per world unit; the screen is 10.8 x 19.2 world units.
#include <glm/glm.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/StateMachine.h"
#include "engine/core/Template.h"

namespace content {

/// Start and end markers of a conveyor, in its own space: beyond the screen's edges by more than a unit.
inline constexpr float kBeltHalfLength = 7.5f;
/// The hand lies at the bottom of the screen, below the conveyors (at 0.62 and 0.42 of the height).
inline constexpr glm::vec3 kNextLaneBasePos{0, -6.3f, 0};
/// Seconds of the append lane's display, and so the lead of each display on the next lane's event.
inline constexpr float kDisplayLength = 2;

/// The conveyor: markers "Start" and "End", its belt picture and the graph of MainLaneGraph.
engine::TemplateRef MakeMainLaneTemplate();
/// The hand: the arc around kNextLaneBasePos, its tray picture and the graph of NextLaneGraph.
engine::TemplateRef MakeNextLaneTemplate();
/// The append lane: the holder "Move", a glow "Flash" behind it, the display clip and AppendLaneGraph.
engine::TemplateRef MakeAppendLaneTemplate();

/// "Ready" (LaneMainReady, one second) then "Move" (LaneMainMove); the bool "Stop" leads into "Stop"
/// (LaneMainStop) from any state and back to "Move" when cleared.
engine::StateGraphRef MainLaneGraph();
/// "Idle" until "Start"; then waits at speeds "RareTime", "SuperRareTime", "FeverTime" (one second each
/// at speed 1), each followed by an instant LaneNextAdd state (R1, SR1) and finally "Fever" (None).
/// Every state answers "BaseStart" and "Stop" without leaving (LaneNextReaction).
engine::StateGraphRef NextLaneGraph();
/// "Idle" until "Start"; waits at "RareTime" and "SuperRareTime", each followed by a display state
/// (LaneNextAdd R1, SR1) that plays DisplayClip; then waits at "FeverTime" and rests.
engine::StateGraphRef AppendLaneGraph();
/// The display: scaleMulti from 0 to 1 in its second half, a hop of the holder, the glow.
engine::AnimationClipRef DisplayClip();

}  // namespace content
