#pragma once
// The settings panel, built over a canvas: shown by a gear button on the map and from the pause menu.
#include <glm/glm.hpp>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

class SettingsMenu;

namespace content {

/// Builds the closed panel as the last child of `canvas` (so that it covers everything on it), on an
/// object named SettingsMenu::kObjectName.
SettingsMenu& AddSettingsPanel(engine::SceneObject& canvas);
/// A round gear button of `size` at `position` from the point `anchor` of its parent.
engine::Button& AddSettingsButton(engine::SceneObject& parent, glm::vec2 position, glm::vec2 anchor,
                                  float size = 150);
/// A click on `button` opens `menu`.
void OpensSettings(engine::Button& button, SettingsMenu& menu);

}  // namespace content
