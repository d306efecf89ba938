#include "game/presentation/ControlUI.h"

#include <charconv>
#include <cstdio>
#include <string>

#include "engine/MemoryCounters.h"
#include "engine/core/Runtime.h"

namespace {

// The shortest text that reads back as the same float.
std::string Decimal(float value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string();
}

double Percent(std::size_t part, std::size_t whole) {
  return whole > 0 ? 100.0 * double(part) / double(whole) : 0;
}

}  // namespace

void ControlUI::Update() {
  engine::Runtime& rt = Rt();
  if (text1) {
    // The frame-rate line is made and at once replaced by the memory line, so it is never seen.
    const float frameTime = rt.time.unscaledDeltaTime;
    text1->text = "FrameRate:" + Decimal(frameTime > 0 ? 1 / frameTime : 0) + "/" +
                  std::to_string(rt.time.targetFrameRate);
    // The managed heap stands here for the C++ allocator's heap (bytes in use of the bytes it holds);
    // the total memory is the process's resident part of its address space.
    const engine::MemorySample memory = rt.Service<engine::MemoryCounters>().Read();
    char line[64];
    std::snprintf(line, sizeof line, "(%.1f%%),(%.1f%%)", Percent(memory.heapUsed, memory.heapSize),
                  Percent(memory.allocated, memory.reserved));
    text1->text = line;
  }
  if (text2) text2->text = "Time:" + Decimal(static_cast<float>(rt.time.realtimeSinceStartup));
  if (text3)
    text3->text = "Screen:" + std::to_string(rt.screen.width) + "," + std::to_string(rt.screen.height);
}
