#pragma once
// Row operations on 32-bit texels that pictures go through while they load (halved copies, the drawing
// targets' byte order), several texels at a time where the processor allows: a whole picture passes
// through them within a frame's spare time.
#include <cstdint>

namespace engine {

class PixelRows {
 public:
  /// out[x] is the mean of the texels 2x and 2x+1 of the rows `r0` and `r1`, each byte on its own,
  /// rounded to nearest: (a + b + c + d + 2) / 4; for x below `width` (the rows hold 2 x width texels).
  static void Halve(const uint32_t* r0, const uint32_t* r1, uint32_t* out, int width);
  /// out[x] is in[x] with its first and third bytes swapped (RGBA in memory to BGRA, and back), for x
  /// below `width`. `out` may be `in`.
  static void SwapRedBlue(const uint32_t* in, uint32_t* out, int width);
};

}  // namespace engine
