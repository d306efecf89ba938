#pragma once
// Frame time as the per-frame hooks see it.
namespace engine {

struct Time {
  float deltaTime = 0;          // scaled by timeScale
  float unscaledDeltaTime = 0;  // real frame time (fixed 1/60 s headless)
  float timeScale = 1;          // 0 while a menu is open
  double time = 0;              // sum of scaled frame times
  double unscaledTime = 0;      // sum of unscaled frame times
  double realtimeSinceStartup = 0;
  long frameCount = 0;
  int targetFrameRate = 60;
  float maximumDeltaTime = 1.0f / 10;  // a stall never jumps the game further than this
};

}  // namespace engine
