#pragma once
// Real frame time for a window's loop: the time since the previous frame, capped so that a stall does not
// jump the game forward, and a wait that holds the target frame rate when vertical sync does not.
#include <cstdint>

namespace engine {

class FrameClock {
 public:
  FrameClock();
  /// Seconds since the previous call (one frame at the target rate on the first), at most `maximum`.
  float Tick(float maximum, int targetFrameRate);
  /// Sleeps what is left of the current frame at the target rate; nothing for a rate of 0 or less.
  void WaitForNextFrame(int targetFrameRate);

 private:
  uint64_t frequency_;
  uint64_t last_ = 0;
};

}  // namespace engine
