#include "game/presentation/FrameRateText.h"

#include <cstdio>

#include "engine/FrameStats.h"
#include "engine/core/Runtime.h"

void FrameRateText::Update() {
  engine::Text* label = text.Get();
  if (!label) return;
  engine::Runtime& rt = Rt();
  // Measured by the loop that steps the frames; without one (tests, tools), from the frame time.
  const engine::FrameStats* stats = rt.FindService<engine::FrameStats>();
  double rate = stats ? stats->FramesPerSecond() : 0;
  if (rate <= 0 && rt.time.unscaledDeltaTime > 0) rate = 1.0 / rt.time.unscaledDeltaTime;
  char line[64];
  std::snprintf(line, sizeof line, "FPS:%.1f/%d", rate, rt.time.targetFrameRate);
  label->text = line;
}
