#pragma once
// The flow of a play on the "Sequence" object: its state graph from ready-go to the exit, the three menus,
// the pause button's wiring, the cover and the loading indicator, the big messages, the result and unlock
// panels and the ad folders.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/anim/StateGraph.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"

class ControlSequence;

namespace content {

/// Ready, Go, the timed game at "GameSpeed", the reward check and offer, the extra ready-go and game at
/// "ExtraGameSpeed", time over, the result, the unlock, the interstitial and the exit; "PauseToExit" leaves
/// the timed games for the exit. Every transition out of the reward states waits only on parameters, so
/// they are taken while the time scale is 0.
engine::StateGraphRef SequenceGraph();
/// A label of the play screen that the result brings into its panel.
struct ResultLabel {
  std::string path;    // below the canvas
  glm::vec2 anchored;  // its anchored position during the play
  glm::vec2 target;    // where its centre goes, from the centre of its parent
  float scale;         // how much it grows on the way
};

/// The play screen's UI: the trigger "Result" brings in the result panel with `labels`, "Get" then hides
/// them and brings in the unlock panel.
engine::StateGraphRef CanvasGraph(const std::vector<ResultLabel>& labels);
/// The big message: pops in, stays until "Done", then goes and removes itself.
engine::StateGraphRef MessageGraph();
/// The big message object with its pictures in both languages.
engine::TemplateRef MessageTemplate();

/// Completes the controller on `sequence`'s object with the flow: the state machine and the ad folders, and
/// under `canvas` (the scene's play screen, with its labels in `textArray` and its pause button, which this
/// wires to the pause menu) the result and unlock panels, the menus, the loading indicator and the cover,
/// and the canvas's own state machine.
void AddPlayFlow(ControlSequence& sequence, engine::SceneObject& canvas);

}  // namespace content
