/*
 * Keeps the live state of fingers, mouse and keys, and copies it out when a frame ends. Apply
 * changes the state at once, except for finger events that would hide another one in the same
 * frame, which wait in nextFrame_. EndFrame writes the frame, drops ended fingers, clears the down
 * and up flags but not the held ones, and then applies the waiting events.
 */
#include "engine/input/InputAccumulator.h"

#include <algorithm>

namespace engine {

InputAccumulator::Finger* InputAccumulator::FindFinger(int id) {
  for (Finger& f : fingers_)
    if (f.id == id) return &f;
  return nullptr;
}

void InputAccumulator::Apply(const InputEvent& e) {
  using T = InputEvent::Type;
  int id = static_cast<int>(e.id);
  switch (e.type) {
    case T::FingerDown: {
      Finger* f = FindFinger(id);
      if (f && f->ending) {
        nextFrame_.push_back(e);  // lifted and pressed again before the frame: a new touch next frame
      } else if (f) {
        // A repeated down for a finger already down just moves it, without a second Began.
        f->position = e.position;
      } else {
        fingers_.push_back({id, e.position, e.position});
      }
      break;
    }
    case T::FingerMove:
      if (Finger* f = FindFinger(id); f && !f->ending) f->position = e.position;
      break;
    case T::FingerUp:
    case T::FingerCancel: {
      Finger* f = FindFinger(id);
      if (!f || f->ending) break;
      if (f->isNew) {
        nextFrame_.push_back(e);  // keep the Began of a touch shorter than a frame
        break;
      }
      f->position = e.position;
      f->ending = true;
      f->canceled = e.type == T::FingerCancel;
      break;
    }
    case T::MouseDown:
    case T::MouseUp:
    case T::MouseMove: {
      mousePosition_ = e.position;
      // The position is already stored, so a button outside the range still moves the pointer.
      if (e.type == T::MouseMove || e.id < 0 || e.id >= InputFrame::kMouseButtons) break;
      auto b = static_cast<std::size_t>(e.id);
      if (e.type == T::MouseDown) {
        mouseDown_[b] = true;
        mouseHeld_[b] = true;
      } else if (mouseHeld_[b]) {
        mouseUp_[b] = true;
        mouseHeld_[b] = false;
      }
      break;
    }
    case T::KeyDown:
    case T::KeyUp: {
      int k = static_cast<int>(e.key);
      if (k <= 0 || k >= InputFrame::kKeys) break;
      if (e.type == T::KeyDown) {
        // A key already held does not report down again.
        if (!keysHeld_[k]) keysDown_[k] = true;
        keysHeld_[k] = true;
      } else if (keysHeld_[k]) {
        keysUp_[k] = true;
        keysHeld_[k] = false;
      }
      break;
    }
  }
}

void InputAccumulator::EndFrame(InputFrame& out) {
  out.touchSupported = touchSupported;
  out.touches.clear();
  for (Finger& f : fingers_) {
    Touch t;
    t.fingerId = f.id;
    t.position = f.position;
    // A new finger reports its latest position with no delta: down at x 10 and moved to 14 before
    // the frame gives Began at 14, and a later move to 20 gives a delta of 6.
    if (f.isNew) {
      t.phase = TouchPhase::Began;
    } else {
      t.deltaPosition = f.position - f.reported;
      if (f.ending)
        t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
      else
        t.phase = f.position != f.reported ? TouchPhase::Moved : TouchPhase::Stationary;
    }
    f.isNew = false;
    f.reported = f.position;
    out.touches.push_back(t);
  }
  std::erase_if(fingers_, [](const Finger& f) { return f.ending; });

  out.mouseDown = mouseDown_;
  out.mouseHeld = mouseHeld_;
  out.mouseUp = mouseUp_;
  out.mousePosition = mousePosition_;
  out.keysDown = keysDown_;
  out.keysHeld = keysHeld_;
  out.keysUp = keysUp_;
  mouseDown_ = {};
  mouseUp_ = {};
  keysDown_.reset();
  keysUp_.reset();

  // Moved out first because Apply may add to nextFrame_ during the loop. It runs after the fingers
  // are marked as reported, so a waiting lift now ends its finger.
  auto carried = std::move(nextFrame_);
  nextFrame_.clear();
  for (const InputEvent& e : carried) Apply(e);
}

}  // namespace engine
