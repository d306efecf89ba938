#pragma once
// For the automatic player: where a player would tap next on the map. The next quest is taken from its
// dialog when there is one (the bubble, then the open dialog's start control), else the first open stage
// in the order of the stage table is chosen.
#include <glm/glm.hpp>
#include <optional>

namespace engine {
class Button;
class Runtime;
}  // namespace engine

namespace app {

class MapTapFinder {
 public:
  /// The screen point to tap, or none while there is nothing to tap: no map, a choice under way (the
  /// buttons are off, the dialog is still opening) or the loading screen in front. The point is checked
  /// against the UI hit test and the ads on screen, so a tap there reaches the control.
  static std::optional<glm::vec2> NextTap(engine::Runtime& runtime);
  /// The control that NextTap would press, or null.
  static engine::Button* NextControl(engine::Runtime& runtime);
};

}  // namespace app
