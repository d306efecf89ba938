#pragma once
// The collection screen's place until the collection is built: its title and a way back to the map.
#include "engine/core/Scene.h"

namespace content {

void BuildCollectionStandIn(engine::Scene& scene);

}  // namespace content
