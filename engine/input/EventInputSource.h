#pragma once
// Input fed by a window backend: it pushes every SDL event it polls, and each frame gathers what arrived.
// SDL's finger ids are mapped to small numbers (the lowest free one when a finger goes down).
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/input/InputAccumulator.h"
#include "engine/input/InputSource.h"

union SDL_Event;

namespace engine {

class EventInputSource : public InputSource {
 public:
  bool touchSupported = false;  // the backend sets it when the device has a touch screen
  glm::ivec2 windowSize{0, 0};  // window size in SDL's mouse coordinates; 0 means the screen size
  glm::ivec2 screenSize{1080, 1920};

  /// Translates an SDL event into the engine's terms: window coordinates with a top-left origin (mouse)
  /// or normalised ones (fingers) become screen pixels with a bottom-left origin; Escape and the device's
  /// back key both read as Escape. None for events that are not input, key repeats, and mouse events
  /// that SDL made up from touches.
  static std::optional<InputEvent> Translate(const SDL_Event& event, glm::ivec2 windowSize,
                                             glm::ivec2 screenSize);

  /// Translates and keeps an SDL event; returns whether it was input.
  bool PushSdlEvent(const SDL_Event& event);
  /// Keeps an event already in engine terms (finger ids are mapped as for SDL's).
  void Push(const InputEvent& event);

  void Gather(InputFrame& frame) override;

 private:
  int SmallFingerId(int64_t sdlId, bool down);

  InputAccumulator accumulator_;
  std::vector<std::pair<int64_t, int>> fingerIds_;  // SDL id -> small id, while the finger is down
  std::vector<int> releasedIds_;                    // small ids freed once the frame is gathered
};

}  // namespace engine
