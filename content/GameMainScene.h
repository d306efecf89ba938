#pragma once
// The play's main scene "GameMain" and the developer launch of its lanes for one stage.
#include <string>

#include "engine/anim/StateMachine.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace content {

/// The main camera with its shake, "Sequence" with the play controller and its record (touch tracker,
/// score counter, lane container with its three templates), the remove folder, and the play screen's
/// canvas with the score and time labels, the pause button and the fever light; then the play's flow
/// (content/PlayFlow.h): the state machine from ready-go to the exit, the ad folders, the menus and the
/// result and unlock panels.
void BuildGameMainScene(engine::Scene& scene);

/// The lanes of a play without its play states: loads the data scene, the stage scene `stageScene` (such
/// as "Stage01") and "GameMain", adopts the stage scene's root and its row as the play's start-up would,
/// and starts the lanes as the timed game does. Two frames are stepped on the way. False, with an error
/// line, for a name that is no stage scene.
bool StartLanes(engine::Runtime& runtime, const std::string& stageScene);

/// The fever light: turning slowly while "Light" runs; "Done" fades it out.
engine::StateGraphRef FeverLightGraph();
/// The main camera's shake: "Shake" swings AnimCamera::shakeValue once and dies down.
engine::StateGraphRef CameraShakeGraph();

}  // namespace content
