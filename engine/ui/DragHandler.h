#pragma once
// What a component mixes in to take drags from the event system: a press that begins over it (over one of
// its descendants or itself) and then moves further than the event system's drag threshold becomes a drag,
// and the button under the press is no longer clicked. Points are screen pixels.
#include <glm/glm.hpp>

namespace engine {

class DragHandler {
 public:
  virtual ~DragHandler() = default;
  /// A press began over the handler (a drag may follow).
  virtual void OnPointerDown(glm::vec2 /*screen*/) {}
  /// The press ended, dragged or not (also when cancelled).
  virtual void OnPointerUp(glm::vec2 /*screen*/) {}
  /// The press moved past the threshold; `pressedAt` is where it began.
  virtual void OnBeginDrag(glm::vec2 pressedAt) = 0;
  virtual void OnDrag(glm::vec2 screen) = 0;
  virtual void OnEndDrag(glm::vec2 screen) = 0;
};

}  // namespace engine
