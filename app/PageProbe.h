#pragma once
// What the browser build shows its test page: the screen's size, whether the game is paused, the loaded
// scenes, the play's score and whether its result is up, the stored progress,
// where the map's next tap is, where the hand's front unit is and where the conveyor units of its kind are,
// and the window's frame times. Points are in the page's CSS pixels (origin at the top left).
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {
class Runtime;
}

namespace app {

class PageProbe {
 public:
  /// Screen pixels (origin at the bottom left of the game's screen) to page pixels.
  using ToPage = std::function<glm::vec2(glm::vec2)>;

  /// One JSON object; the frame times only when asked for.
  static std::string Describe(engine::Runtime& runtime, const ToPage& toPage, long frames,
                              const std::vector<float>* frameMs);
};

}  // namespace app
