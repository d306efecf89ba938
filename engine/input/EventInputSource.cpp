/*
 * Turns SDL mouse, finger and key events into engine events and collects them until a frame is
 * gathered. PushSdlEvent runs Translate with the sizes set at that moment, and Push then swaps a
 * finger's id for its small number and applies the event to the accumulator at once. Gather closes
 * the frame and afterwards frees the numbers of fingers lifted during it.
 */
#include "engine/input/EventInputSource.h"

#include <SDL.h>

#include <algorithm>

namespace engine {
namespace {

std::optional<KeyCode> KeyFromSdl(SDL_Keycode key) {
  // Letters, digits and function keys map by offset, which needs KeyCode to list each run in SDL's
  // order: SDLK_c is two past SDLK_a, so it becomes A + 2, which is C.
  if (key >= SDLK_a && key <= SDLK_z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return KeyCode::Escape;
    case SDLK_RETURN:
      return KeyCode::Return;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    default:
      return std::nullopt;
  }
}

int MouseButton(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

}  // namespace

std::optional<InputEvent> EventInputSource::Translate(const SDL_Event& e, glm::ivec2 windowSize,
                                                      glm::ivec2 screenSize) {
  glm::vec2 screen(screenSize);
  // An unset window size falls back to the screen size, which makes the scale 1 and avoids
  // dividing by zero.
  glm::vec2 window = windowSize.x > 0 && windowSize.y > 0 ? glm::vec2(windowSize) : screen;
  auto fromWindow = [&](int x, int y) {
    // With a 540x960 window and a 1080x1920 screen, (270, 240) becomes (540, 1440): both axes
    // double, and y is then measured from the bottom.
    return glm::vec2(float(x) * screen.x / window.x, screen.y - float(y) * screen.y / window.y);
  };
  auto fromNormalised = [&](float x, float y) { return glm::vec2(x * screen.x, (1 - y) * screen.y); };
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL can report one touch both as a finger and as a mouse; taking both would press twice.
      if (e.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      int button = MouseButton(e.button.button);
      if (button < 0) return std::nullopt;
      glm::vec2 p = fromWindow(e.button.x, e.button.y);
      return e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::MouseDown(button, p)
                                           : InputEvent::MouseUp(button, p);
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      return InputEvent::MouseMove(fromWindow(e.motion.x, e.motion.y));
    case SDL_FINGERDOWN:
      return InputEvent::FingerDown(e.tfinger.fingerId, fromNormalised(e.tfinger.x, e.tfinger.y));
    case SDL_FINGERMOTION:
      return InputEvent::FingerMove(e.tfinger.fingerId, fromNormalised(e.tfinger.x, e.tfinger.y));
    case SDL_FINGERUP:
      return InputEvent::FingerUp(e.tfinger.fingerId, fromNormalised(e.tfinger.x, e.tfinger.y));
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) return std::nullopt;
      auto key = KeyFromSdl(e.key.keysym.sym);
      if (!key) return std::nullopt;
      return e.type == SDL_KEYDOWN ? InputEvent::KeyDown(*key) : InputEvent::KeyUp(*key);
    }
    default:
      return std::nullopt;
  }
}

bool EventInputSource::PushSdlEvent(const SDL_Event& event) {
  auto translated = Translate(event, windowSize, screenSize);
  if (!translated) return false;
  Push(*translated);
  return true;
}

int EventInputSource::SmallFingerId(int64_t sdlId, bool down) {
  for (auto& [id, small] : fingerIds_)
    if (id == sdlId) return small;
  if (!down) return -1;
  int small = 0;
  // A number lifted in this frame stays taken until Gather. With fingers 0 and 1 down, if 0 lifts
  // and another lands before the frame, the newcomer gets 2, so its press is not mixed up with the
  // lift of 0.
  auto taken = [&](int n) {
    return std::any_of(fingerIds_.begin(), fingerIds_.end(), [n](auto& p) { return p.second == n; }) ||
           std::find(releasedIds_.begin(), releasedIds_.end(), n) != releasedIds_.end();
  };
  while (taken(small)) ++small;
  fingerIds_.emplace_back(sdlId, small);
  return small;
}

void EventInputSource::Push(const InputEvent& event) {
  using T = InputEvent::Type;
  InputEvent e = event;
  if (e.type == T::FingerDown || e.type == T::FingerMove || e.type == T::FingerUp ||
      e.type == T::FingerCancel) {
    int small = SmallFingerId(e.id, e.type == T::FingerDown);
    // A move or lift without a known down has no number and is ignored.
    if (small < 0) return;
    if (e.type == T::FingerUp || e.type == T::FingerCancel) {
      // The mapping goes at once, so SDL may reuse its id, while the small number stays reserved.
      std::erase_if(fingerIds_, [&](auto& p) { return p.first == e.id; });
      releasedIds_.push_back(small);
    }
    e.id = small;
  }
  accumulator_.Apply(e);
}

void EventInputSource::Gather(InputFrame& frame) {
  accumulator_.touchSupported = touchSupported;
  accumulator_.EndFrame(frame);
  releasedIds_.clear();
}

}  // namespace engine
