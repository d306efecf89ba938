/*
 * Halves rows of 32-bit texels and swaps their red and blue bytes. In both routines an SSE2 loop,
 * where the build has it, takes texels in groups and a plain loop goes on from the same x to
 * finish the row, so the two loops must give identical bits for a given texel.
 */
#include "engine/render/PixelRows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

void PixelRows::Halve(const uint32_t* r0, const uint32_t* r1, uint32_t* out, int width) {
  int x = 0;
#if defined(__SSE2__)
  // Two at a time: the sums of each byte over the four texels below, in 16-bit lanes.
  const __m128i zero = _mm_setzero_si128(), two = _mm_set1_epi16(2);
  // Each pass reads four texels from both rows and writes two. A width of 5 leaves x at 4, and the
  // last texel goes to the loop below.
  for (; x + 2 <= width; x += 2) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + 2 * x));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + 2 * x));
    const __m128i first = _mm_add_epi16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero));
    const __m128i second = _mm_add_epi16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero));
    const __m128i sums = _mm_unpacklo_epi64(_mm_add_epi16(first, _mm_srli_si128(first, 8)),
                                            _mm_add_epi16(second, _mm_srli_si128(second, 8)));
    // Four bytes sum to 1020 at most, so a 16-bit lane cannot overflow. Bytes 1, 2, 2 and 2 give
    // (7 + 2) >> 2 = 2.
    const __m128i means = _mm_srli_epi16(_mm_add_epi16(sums, two), 2);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(means, zero));
  }
#endif
  for (; x < width; ++x) {
    uint32_t texel = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const uint32_t sum = ((r0[2 * x] >> shift) & 0xFF) + ((r0[2 * x + 1] >> shift) & 0xFF) +
                           ((r1[2 * x] >> shift) & 0xFF) + ((r1[2 * x + 1] >> shift) & 0xFF);
      texel |= ((sum + 2) / 4) << shift;
    }
    out[x] = texel;
  }
}

void PixelRows::SwapRedBlue(const uint32_t* in, uint32_t* out, int width) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i kept = _mm_set1_epi32(int(0xFF00FF00u)), low = _mm_set1_epi32(0xFF);
  for (; x + 4 <= width; x += 4) {
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
    const __m128i swapped = _mm_or_si128(
        _mm_and_si128(t, kept),
        _mm_or_si128(_mm_and_si128(_mm_srli_epi32(t, 16), low), _mm_slli_epi32(_mm_and_si128(t, low), 16)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), swapped);
  }
#endif
  for (; x < width; ++x) {
    const uint32_t t = in[x];
    // 0x11223344 becomes 0x11443322. The texel is copied to `t` first, which is what lets `out` be
    // `in`.
    out[x] = (t & 0xFF00FF00u) | ((t >> 16) & 0xFFu) | ((t & 0xFFu) << 16);
  }
}

}  // namespace engine
