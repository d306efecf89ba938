/*
 * Opens an SDL window with its renderer and connects them to the runtime: events feed the input
 * source, and the letterboxed area sets the screen size and where the engine draws. PumpEvents is
 * meant to run each frame: it drains the queue, maps pointers into the area, then settles pause,
 * fullscreen and layout from the state the events left. UpdateLayout maintains area_ and
 * pointsPerPixel_, which the pointer mapping depends on. Present shows the finished frame.
 */
#include "engine/window/Window.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/input/EventInputSource.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/window/Letterbox.h"

namespace engine {

namespace {
bool HasEnv(const char* name) {
  const char* value = SDL_getenv(name);
  // A variable that is set but empty counts as missing.
  return value && *value;
}
}  // namespace

std::unique_ptr<Window> Window::Open(Runtime& runtime, const Settings& settings, std::string& error) {
  // SDL falls back on drivers that draw nowhere; only one asked for by name counts as a display.
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
#ifdef __EMSCRIPTEN__
  constexpr bool kBrowser = true;  // the page's canvas is the display
#else
  constexpr bool kBrowser = false;
#endif
  // Naming a driver in SDL_VIDEODRIVER skips this test, so an offscreen or dummy run needs no
  // display variables.
  if (!kBrowser && !(asked && *asked) && !HasEnv("DISPLAY") && !HasEnv("WAYLAND_DISPLAY")) {
    error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  bool nowhere = driver && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
  if (SDL_GetNumVideoDisplays() < 1 || (nowhere && !(asked && SDL_strcasecmp(asked, driver) == 0))) {
    error = driver ? std::string("only SDL's ") + driver + " video driver is available" : "no video display";
    // From here on each failure must undo SDL_InitSubSystem itself, since no Window exists yet
    // whose destructor would do it.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  int width = std::max(settings.width, 1), height = std::max(settings.height, 1);
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  // A remembered place on a monitor that went away would open the window out of sight.
  if (settings.position && OnSomeDisplay({*settings.position, {width, height}})) {
    x = settings.position->x;
    y = settings.position->y;
  }
  SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), x, y, width, height, flags);
  if (!window) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  Uint32 rendererFlags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
  if (settings.vsync) rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, rendererFlags);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    // The text is copied before the cleanup, because later SDL calls may replace the stored error.
    error = SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // The Window now owns both handles and releases them in its destructor.
  return std::unique_ptr<Window>(new Window(runtime, settings, window, renderer));
}

bool Window::OnSomeDisplay(const Placement& placement) {
  constexpr int kGrab = 48;  // of the window's top edge, in both directions, must be on a display
  // Only a strip along the top edge is tested, since a window is moved by its title bar. A
  // 400-wide window at x = 1900 on a single 1920-wide display shows 20 of the 48 units needed and
  // is turned down.
  SDL_Rect top{placement.position.x, placement.position.y, std::max(placement.size.x, 1), kGrab};
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect bounds, overlap;
    if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_IntersectRect(&top, &bounds, &overlap) &&
        overlap.w >= std::min(kGrab, top.w) && overlap.h >= kGrab / 2)
      return true;
  }
  return false;
}

Window::Placement Window::CurrentPlacement() const {
  Placement p;
  SDL_GetWindowPosition(window_, &p.position.x, &p.position.y);
  SDL_GetWindowSize(window_, &p.size.x, &p.size.y);
  return p;
}

Window::Window(Runtime& runtime, const Settings& settings, SDL_Window* window, SDL_Renderer* renderer)
    : runtime_(runtime),
      settings_(settings),
      window_(window),
      renderer_(renderer),
      input_(std::make_shared<EventInputSource>()) {
  input_->touchSupported = SDL_GetNumTouchDevices() > 0;
  // Matches the flag to the mode the window was opened in, so that the first ApplyFullscreen does
  // not switch it.
  runtime_.app.fullscreen = settings.fullscreen;
  runtime_.Service<Input>().SetSource(input_);
  // Must come before Attach, which is given the area_ computed here.
  UpdateLayout();
  runtime_.Service<engine::Renderer>().Attach(renderer_, area_);
#ifdef __EMSCRIPTEN__
  SDL_AddEventWatch(WatchVisibility, this);
#endif
}

#ifdef __EMSCRIPTEN__
int Window::WatchVisibility(void* self, SDL_Event* e) {
  // A hidden tab gets no more frames, so the pause cannot wait for the next PumpEvents.
  auto* window = static_cast<Window*>(self);
  if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_HIDDEN) {
    window->minimized_ = true;
    // The SetPaused in the next PumpEvents then finds the state unchanged and does not notify
    // twice.
    window->SetPaused(true);
  }
  // SDL ignores the result of an event watch; the event stays in the queue for PumpEvents.
  return 1;
}
#endif

Window::~Window() {
#ifdef __EMSCRIPTEN__
  // Removed first, so that no event can call back into a window being torn down.
  SDL_DelEventWatch(WatchVisibility, this);
#endif
  // The engine's renderer has to let go of the SDL renderer before that is destroyed below.
  // Services are looked up with FindService and checked, as they may be absent by now.
  if (auto* r = runtime_.FindService<engine::Renderer>()) r->Detach();
  // The source is cleared only if it is still this window's, so one installed later stays in
  // place.
  if (auto* input = runtime_.FindService<Input>(); input && input->Source() == input_.get())
    input->SetSource(nullptr);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::UpdateLayout() {
  int dw = 0, dh = 0, ww = 0, wh = 0;
  SDL_GetRendererOutputSize(renderer_, &dw, &dh);
  SDL_GetWindowSize(window_, &ww, &wh);
  // Without a drawable the last layout stays in force.
  if (dw <= 0 || dh <= 0) return;  // minimised
  SDL_Rect area = Letterbox::Fit(dw, dh);
  // On a high-density display, a window 640 points wide with 1280 pixels gives 0.5.
  pointsPerPixel_ = {ww > 0 ? float(ww) / float(dw) : 1.0f, wh > 0 ? float(wh) / float(dh) : 1.0f};
  input_->windowSize = {std::max(1, int(std::lround(area.w * pointsPerPixel_.x))),
                        std::max(1, int(std::lround(area.h * pointsPerPixel_.y)))};
  input_->screenSize = {area.w, area.h};
  // The input sizes above are set even when the area is the same, because the point scale can
  // change alone; the screen and renderer are touched only for a new area.
  if (area.x == area_.x && area.y == area_.y && area.w == area_.w && area.h == area_.h) return;
  area_ = area;
  Screen& screen = runtime_.screen;
  screen.Resize(area.w, area.h);
  if (settings_.safeArea) {
    // Scales the configured safe area from its reference screen to the real one: a 1080x1920
    // reference shown at 540x960 halves each value.
    glm::vec2 k(float(area.w) / float(std::max(settings_.safeAreaScreen.x, 1)),
                float(area.h) / float(std::max(settings_.safeAreaScreen.y, 1)));
    const Rect& s = *settings_.safeArea;
    screen.safeArea = {s.x * k.x, s.y * k.y, s.width * k.x, s.height * k.y};
  }
  // During construction the renderer is not yet attached to this window, so this is skipped and
  // Attach passes the area instead.
  if (auto* r = runtime_.FindService<engine::Renderer>(); r && r->Target() == renderer_)
    r->SetScreenArea(area_);
}

void Window::MapIntoScreen(SDL_Event& e) const {
  // Mouse events come in window points while area_ is in pixels: a left edge at 656 with a scale
  // of 0.5 takes 328 off x. A click in the left bar ends up negative.
  const float offX = float(area_.x) * pointsPerPixel_.x, offY = float(area_.y) * pointsPerPixel_.y;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      e.button.x -= int(std::lround(offX));
      e.button.y -= int(std::lround(offY));
      break;
    case SDL_MOUSEMOTION:
      e.motion.x -= int(std::lround(offX));
      e.motion.y -= int(std::lround(offY));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL's renderer has already made the finger a fraction of its viewport (clamped to its edges) as
      // the event was queued, and the viewport is whatever drawing left there (the screen area after a
      // frame, the whole window before the first): back to drawable pixels, then into the screen area.
      SDL_Rect viewport{0, 0, 0, 0};
      SDL_RenderGetViewport(renderer_, &viewport);
      if (viewport.w > 0 && viewport.h > 0 && area_.w > 0 && area_.h > 0) {
        // With the viewport equal to the screen area the fraction is unchanged. With a viewport
        // 1920 wide and an area 608 wide at 656, 0.25 becomes (480 - 656) / 608, about -0.29,
        // which lies in the left bar.
        e.tfinger.x = (float(viewport.x) + e.tfinger.x * float(viewport.w) - float(area_.x)) / float(area_.w);
        e.tfinger.y = (float(viewport.y) + e.tfinger.y * float(viewport.h) - float(area_.y)) / float(area_.h);
      }
      break;
    }
    default:
      break;
  }
}

void Window::SetPaused(bool paused) {
  if (paused == paused_) return;
  // Stored before the notification, so a nested call with the same state returns at once; it is
  // tracked even when settings_.pauses is off.
  paused_ = paused;
  if (settings_.pauses) runtime_.NotifyApplicationPause(paused);
}

bool Window::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) {
      // The loop carries on after a close request, so the rest of the queue is still handled
      // before false is returned.
      closed_ = true;
    } else if (e.type == SDL_WINDOWEVENT && e.window.windowID == SDL_GetWindowID(window_)) {
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          closed_ = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focused_ = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focused_ = true;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          minimized_ = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
          minimized_ = false;
          break;
        default:
          break;
      }
    } else {
      if (e.type == SDL_FINGERDOWN) fingerSeen_ = true;
      MapIntoScreen(e);
      input_->PushSdlEvent(e);
    }
  }
  // Decided after the whole queue is read, so focus lost and regained within one batch causes no
  // pause.
  SetPaused(!focused_ || minimized_);
  // A browser reports its touch screen only once it has been touched; a finger shows there is one.
  input_->touchSupported = fingerSeen_ || SDL_GetNumTouchDevices() > 0;
  // Goes before UpdateLayout so that a size changed by the switch can be picked up in the same
  // call.
  ApplyFullscreen();
  UpdateLayout();
  return !closed_;
}

void Window::ApplyFullscreen() {
  const bool wanted = runtime_.app.fullscreen;
  const bool now = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (wanted == now) return;
  // Saved before the switch, because afterwards SDL reports the fullscreen geometry.
  if (!now) windowed_ = CurrentPlacement();
  if (SDL_SetWindowFullscreen(window_, wanted ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    runtime_.app.fullscreen = now;  // the desktop refused: say how it really is
    return;
  }
  // windowed_ is empty if the window was opened fullscreen; its size and place are then left to
  // SDL.
  if (!wanted && windowed_) {
    SDL_SetWindowSize(window_, windowed_->size.x, windowed_->size.y);
    SDL_SetWindowPosition(window_, windowed_->position.x, windowed_->position.y);
  }
}

Window::Placement Window::WindowedPlacement() const {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (full && windowed_) return *windowed_;
  // A window that has been fullscreen from the start has no windowed place to report, so the
  // configured size stands in, at the origin.
  if (full) return {{0, 0}, {settings_.width, settings_.height}};
  return CurrentPlacement();
}

void Window::Present() { SDL_RenderPresent(renderer_); }

}  // namespace engine
