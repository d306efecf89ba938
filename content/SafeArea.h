#pragma once
// Fitting a canvas's controls and texts to the screen's safe area (clear of notches and rounded corners).
#include <initializer_list>
#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace content {

/// Moves the named children of `parent` (a canvas or a panel of one) into a new child "SafeArea" that
/// covers `parent` and follows the safe area; they keep their anchors, so those anchored at an edge keep
/// to the safe edge. The panel takes the place of the first of them among the children, and they keep
/// their order. Full-screen pictures and shades stay outside it.
engine::RectTransform& FitToSafeArea(engine::SceneObject& parent,
                                     std::initializer_list<std::string_view> names);

}  // namespace content
