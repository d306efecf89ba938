#pragma once
// The desktop window: a resizable portrait window with a high-DPI drawable, its renderer attached to the
// runtime's Renderer and its events feeding the runtime's input. The game's screen (Runtime::screen) is the
// largest 9:16 area of the drawable, centred with black bars; pointer positions are mapped into it (origin
// at its bottom left). Losing the focus or being minimised pauses the application, coming back resumes it.
// In a browser the page's canvas is the window (sized by the page, at the device's pixel ratio) and a hidden
// tab counts as minimised.
#include <SDL.h>

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>

#include "engine/Screen.h"

namespace engine {

class EventInputSource;
class Runtime;

class Window {
 public:
  struct Settings {
    int width = 540;  // window size in the desktop's units
    int height = 960;
    /// Top-left corner on the desktop; none: centred. A place no display shows any more is not used.
    std::optional<glm::ivec2> position;
    bool fullscreen = false;
    bool vsync = true;
    std::string title = "Sushi";
    /// A safe area given on a screen of `safeAreaScreen` pixels, scaled onto the drawn screen; none: all of
    /// it.
    std::optional<Rect> safeArea;
    glm::ivec2 safeAreaScreen{Screen::kReferenceWidth, Screen::kReferenceHeight};
    /// Whether focus and minimising pause the application (off while a replay plays its own pauses).
    bool pauses = true;
  };

  /// Opens the window; null, with the reason in `error`, when there is no display or no renderer for it.
  static std::unique_ptr<Window> Open(Runtime& runtime, const Settings& settings, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Handles what arrived since the last call: input, focus, size, closing. False once the window is closed.
  bool PumpEvents();
  /// Shows the frame the renderer drew.
  void Present();

  /// Where the window is and its size, in the desktop's units (what Settings takes back).
  struct Placement {
    glm::ivec2 position{0, 0};
    glm::ivec2 size{0, 0};
  };
  Placement CurrentPlacement() const;
  /// The place to remember: where the window stood before it went full screen, if it did.
  Placement WindowedPlacement() const;
  /// Whether a window at `placement` would show on one of the displays (enough of its title bar to grab).
  static bool OnSomeDisplay(const Placement& placement);

  bool IsClosed() const { return closed_; }
  bool IsPaused() const { return paused_; }
  /// The game's screen in drawable pixels.
  SDL_Rect ScreenArea() const { return area_; }
  SDL_Window* Handle() const { return window_; }
  SDL_Renderer* Renderer() const { return renderer_; }

 private:
  Window(Runtime& runtime, const Settings& settings, SDL_Window* window, SDL_Renderer* renderer);
  void UpdateLayout();
  /// Moves pointer coordinates from the window into the letterboxed screen (fingers: from SDL's renderer
  /// viewport, which SDL maps them into).
  void MapIntoScreen(SDL_Event& event) const;
  void SetPaused(bool paused);
  /// Follows the application's full-screen wish.
  void ApplyFullscreen();
#ifdef __EMSCRIPTEN__
  static int WatchVisibility(void* self, SDL_Event* event);
#endif

  Runtime& runtime_;
  Settings settings_;
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  std::shared_ptr<EventInputSource> input_;
  SDL_Rect area_{0, 0, 0, 0};
  glm::vec2 pointsPerPixel_{1, 1};     // window units per drawable pixel
  std::optional<Placement> windowed_;  // the window's place before it went full screen
  bool closed_ = false;
  bool focused_ = true;
  bool minimized_ = false;
  bool paused_ = false;
  bool fingerSeen_ = false;
};

}  // namespace engine
