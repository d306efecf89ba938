#pragma once
// The map scene: the map picture with the stage buttons and the collection button, the quest dialog
// template, the loading screen and the resume panel, and the state graphs they run.
#include "engine/anim/StateGraph.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"

class StageData;

namespace content {

void BuildMapScene(engine::Scene& scene);
/// The map's pictures of the stages for the stage table: the pin of a stage button and, by stage, the
/// picture on it and its place there (the unlock presentation shows them).
void AddMapPictures(StageData& stages);

/// Idle, then on "Tap" detail (with a quest dialog, "ExistDialog") or decide; each plays a press and holds.
engine::StateGraphRef MapButtonGraph();
/// Closed and open on "Dialog"; "Decide" from the open dialog leads to the state that starts the stage.
engine::StateGraphRef QuestDialogGraph();
/// Fills the progress bar, then sets the loading screen's isEnd.
engine::StateGraphRef MapLoadingGraph();
engine::TemplateRef QuestDialogTemplate();

}  // namespace content
