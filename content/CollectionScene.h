#pragma once
// The collection scene: the long wooden menu board in a sideways list, the detail view, the back control
// and the resume panel.
#include "engine/core/Scene.h"
#include "engine/core/Template.h"

namespace content {

/// One panel of the board, the view the list recycles.
engine::TemplateRef CollectionCellTemplate();
void BuildCollectionScene(engine::Scene& scene);

}  // namespace content
