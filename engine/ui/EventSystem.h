#pragma once
// The UI's event system: the hit test of a screen point against every UI element that takes hits, and
// the dispatch of presses to buttons in the frame's input phase (after the input is gathered). Canvases
// are laid over their cameras in the input phase, before every UI query, and again before drawing.
//
// Hit test: root canvases front first (sorting layer, then sort order, then the later one); inside a
// canvas, later in tree order is in front. A graphic takes hits when it is active, enabled, a raycast
// target, not under a canvas group that lets hits through, and its rectangle contains the point.
// Clicks: a press (touch began, or mouse button 0 down where there is no touch) remembers the button
// found from the front hit upwards; a release over the same button clicks it if it is interactable and
// active. A cancelled touch clicks nothing.
// Drags: a press also remembers the first drag handler from the front hit upwards; once the pointer has
// moved more than `dragThreshold` pixels from where it went down, the press is that handler's drag and
// clicks nothing.
#include <glm/glm.hpp>
#include <map>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Runtime.h"

namespace engine {

class Button;
class Canvas;
class Component;
class DragHandler;
class EventSystem;
class Graphic;
class Input;

/// A pointer for hit tests, bound to the event system current when it was made.
struct PointerEventData {
  explicit PointerEventData(EventSystem* system = nullptr) : eventSystem(system) {}
  EventSystem* eventSystem;
  glm::vec2 position{0};  // screen pixels, origin at the bottom left
  int pointerId = -1;
};

struct UiRaycastResult {
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
  int depth = 0;  // tree order inside its canvas
  glm::vec2 screenPosition{0};

  SceneObject* Object() const;
};

class EventSystem : public FrameSystem {
 public:
  explicit EventSystem(Runtime& runtime);
  ~EventSystem() override;
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  /// Everything under the pointer's position that takes hits, front first (`out` is cleared first).
  void RaycastAll(const PointerEventData& pointer, std::vector<UiRaycastResult>& out);
  std::vector<UiRaycastResult> RaycastAll(glm::vec2 screen);
  bool IsPointerOverUi(glm::vec2 screen);
  /// The enabled root canvases, front first.
  std::vector<Canvas*> CanvasesFrontFirst() const;
  void CanvasesFrontFirst(std::vector<Canvas*>& out) const;
  /// The button that a hit reaches: the first active and enabled button on its object or above.
  static Button* ButtonOf(const UiRaycastResult& hit);
  /// The drag handler that a hit reaches: the first active and enabled one on its object or above.
  static DragHandler* DragHandlerOf(const UiRaycastResult& hit);

  /// Screen pixels a press moves before it becomes a drag.
  float dragThreshold = 10;

  void Step(Runtime& runtime) override;

 private:
  friend class Canvas;
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);
  struct PressState {
    Ref<Button> button;
    Ref<Component> dragTarget;  // the component that is the drag handler
    glm::vec2 start{0};
    bool dragging = false;
  };
  void Press(int pointerId, glm::vec2 screen);
  void Move(int pointerId, glm::vec2 screen);
  void Release(int pointerId, glm::vec2 screen, bool click);
  Button* ButtonAt(glm::vec2 screen);
  void RefreshCanvases();
  static DragHandler* Handler(const PressState& state);

  // Lays the canvases over their cameras again just before drawing, after this frame's camera moves.
  struct CanvasRefresh : FrameSystem {
    explicit CanvasRefresh(EventSystem& e) : events(e) {}
    void Step(Runtime&) override;
    EventSystem& events;
  };

  Runtime& runtime_;
  Input& input_;
  CanvasRefresh refresh_{*this};
  std::vector<Canvas*> canvases_;    // in the order they were enabled
  std::vector<Canvas*> refreshing_;  // RefreshCanvases' list, kept from frame to frame
  std::map<int, PressState> pressed_;
  std::vector<UiRaycastResult> scratch_;
};

}  // namespace engine
