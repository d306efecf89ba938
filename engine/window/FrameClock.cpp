#include "engine/window/FrameClock.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

FrameClock::FrameClock() : frequency_(SDL_GetPerformanceFrequency()) {}

float FrameClock::Tick(float maximum, int targetFrameRate) {
  uint64_t now = SDL_GetPerformanceCounter();
  double seconds = last_ == 0 ? 1.0 / std::max(targetFrameRate, 1) : double(now - last_) / double(frequency_);
  last_ = now;
  return static_cast<float>(std::clamp(seconds, 0.0, double(std::max(maximum, 0.0f))));
}

void FrameClock::WaitForNextFrame(int targetFrameRate) {
  if (targetFrameRate <= 0 || last_ == 0) return;
  const double period = 1.0 / targetFrameRate;
  const double spent = double(SDL_GetPerformanceCounter() - last_) / double(frequency_);
  // Sleep in whole milliseconds, a little short: vertical sync or the next tick takes up the rest.
  const double left = period - spent - 0.001;
  if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000));
}

}  // namespace engine
