#pragma once
// The game's scenes, templates and state graphs, registered with a runtime by scene name.
#include <string>

#include "engine/core/Runtime.h"
#include "game/data/DataCheck.h"

namespace content {

/// The asset folder: SUSHI_ASSETS if set; else, for an installed game, `programDir`/../share/sushi when it
/// holds the tables; else the one beside the sources.
std::string AssetFolder(const std::string& programDir = "");
/// Registers every scene builder and points the assets at `assetFolder`.
void RegisterContent(engine::Runtime& runtime, const std::string& assetFolder = AssetFolder());

void BuildDataScene(engine::Scene& scene);
/// What the content offers the tables, for their check: pictures per layout, the stage scenes, the
/// append lane's display.
DataCheck::Content TableContent();
/// Every sushi kind on its plate and units of 3, 5 and 7 pieces, for a picture of the units.
void BuildUnitGallery(engine::Scene& scene);
/// "Demo": a still scene of sprites and labels for looking at the drawing.
void BuildDemoScene(engine::Scene& scene);

}  // namespace content
