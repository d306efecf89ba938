#include "engine/render/TurnedCopy.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "engine/render/PixelRows.h"
#include "engine/world/PictureDecoder.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define TURNED_COPY_AVX2 1
#endif

namespace engine {
namespace {

// Where each channel sits in a 32-bit pixel; a format without alpha has `alpha` false.
struct Layout {
  int r, g, b, a;
  bool alpha;
  explicit Layout(const SDL_PixelFormat& f)
      : r(f.Rshift), g(f.Gshift), b(f.Bshift), a(f.Ashift), alpha(f.Amask != 0) {}
  constexpr Layout(int red, int green, int blue, int alphaShift, bool hasAlpha)
      : r(red), g(green), b(blue), a(alphaShift), alpha(hasAlpha) {}
};

struct Source {
  const uint8_t* rows;
  int pitch;
  int maxU, maxV;  // the last texel in each direction
  int32_t du, dv;  // the texel step from one pixel to the next, 16.16 fixed point
  const uint32_t& At(int32_t u, int32_t v) const {
    return *reinterpret_cast<const uint32_t*>(rows + std::ptrdiff_t(v >> 16) * pitch +
                                              std::ptrdiff_t(u >> 16) * 4);
  }
};

struct Texels {
  const uint8_t* rows;
  int width, height;
  int pitch;  // bytes
};

struct Span {
  int32_t u, v;  // texel position of the span's first pixel, 16.16 fixed point
  uint32_t* out;
  int count;
};

// The arithmetic of SDL's software blitters (SDL_Blit_Slow, which its triangle filler uses too):
// modulate, then with blending scale the colour by the alpha, then blend, add or copy. Any layouts.
void DrawSpan(const Span& s, const Source& src, const Layout& in, const Layout& to, SDL_Color mod,
              SDL_BlendMode blend) {
  int32_t u = s.u, v = s.v;
  for (int i = 0; i < s.count; ++i, u += src.du, v += src.dv) {
    const int32_t cu = std::clamp(u, 0, src.maxU << 16), cv = std::clamp(v, 0, src.maxV << 16);
    const uint32_t texel = src.At(cu, cv);
    uint32_t a = in.alpha ? (texel >> in.a) & 0xFF : 0xFF;
    a = a * mod.a / 255;
    if (blend != SDL_BLENDMODE_NONE && a == 0) continue;
    uint32_t r = ((texel >> in.r) & 0xFF) * mod.r / 255;
    uint32_t g = ((texel >> in.g) & 0xFF) * mod.g / 255;
    uint32_t b = ((texel >> in.b) & 0xFF) * mod.b / 255;
    if (blend != SDL_BLENDMODE_NONE && a < 255) {
      r = r * a / 255;
      g = g * a / 255;
      b = b * a / 255;
    }
    uint32_t& d = s.out[i];
    uint32_t dr = (d >> to.r) & 0xFF, dg = (d >> to.g) & 0xFF, db = (d >> to.b) & 0xFF;
    uint32_t pixel;
    if (blend == SDL_BLENDMODE_ADD) {
      pixel = (std::min(dr + r, 255u) << to.r) | (std::min(dg + g, 255u) << to.g) |
              (std::min(db + b, 255u) << to.b);
      if (to.alpha) pixel |= d & (0xFFu << to.a);  // adding leaves the target's alpha
    } else if (blend == SDL_BLENDMODE_BLEND) {
      dr = r + (255 - a) * dr / 255;
      dg = g + (255 - a) * dg / 255;
      db = b + (255 - a) * db / 255;
      pixel = (dr << to.r) | (dg << to.g) | (db << to.b);
      if (to.alpha) pixel |= (a + (255 - a) * ((d >> to.a) & 0xFF) / 255) << to.a;
    } else {
      pixel = (r << to.r) | (g << to.g) | (b << to.b);
      if (to.alpha) pixel |= a << to.a;
    }
    d = pixel;
  }
}

#if defined(__SSE2__)
// The same arithmetic four pixels at a time, for decoded pictures (bytes R, G, B, A) into ARGB8888 or
// RGB888 (bytes B, G, R, A or X), blended or added; each channel a 16-bit lane. x / 255 is
// (x + 1 + (x >> 8)) >> 8 for the product of two bytes. Returns how many of the span's pixels it drew: all
// but the last few, or none where the span reads past the picture's edge (rounding), for DrawSpan to do.
__m128i Div255(__m128i x) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}
__m128i Broadcast3(__m128i x) {  // each pixel's lane 3 (alpha) into its four lanes
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}
// Four premultiplied pixels over four of the target: each channel src + dst x (255 - src's alpha) / 255.
__m128i BlendPremultiplied(__m128i src, __m128i dst) {
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
  const __m128i lo = _mm_unpacklo_epi8(src, zero), hi = _mm_unpackhi_epi8(src, zero);
  const __m128i keepLo = _mm_sub_epi16(full, Broadcast3(lo)), keepHi = _mm_sub_epi16(full, Broadcast3(hi));
  return _mm_packus_epi16(_mm_add_epi16(lo, Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(dst, zero), keepLo))),
                          _mm_add_epi16(hi, Div255(_mm_mullo_epi16(_mm_unpackhi_epi8(dst, zero), keepHi))));
}
__m128i SwapRedBlue(__m128i x) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
}

// Whether every pixel of the span reads inside the picture, unclamped.
bool InsidePicture(const Span& s, const Source& src) {
  const int64_t lastU = s.u + int64_t(s.count - 1) * src.du, lastV = s.v + int64_t(s.count - 1) * src.dv;
  const int64_t endU = int64_t(src.maxU + 1) << 16, endV = int64_t(src.maxV + 1) << 16;
  return std::min<int64_t>(s.u, lastU) >= 0 && std::max<int64_t>(s.u, lastU) < endU &&
         std::min<int64_t>(s.v, lastV) >= 0 && std::max<int64_t>(s.v, lastV) < endV;
}

// The span's next four texels, in lanes 0 to 3; u and v step past them.
__m128i NextFour(const Source& src, int32_t& u, int32_t& v) {
  const uint32_t t0 = src.At(u, v), t1 = src.At(u + src.du, v + src.dv),
                 t2 = src.At(u + 2 * src.du, v + 2 * src.dv), t3 = src.At(u + 3 * src.du, v + 3 * src.dv);
  u += 4 * src.du;
  v += 4 * src.dv;
  return _mm_set_epi32(int(t3), int(t2), int(t1), int(t0));
}

// Texels RGBA32, or ARGB8888 with kFromRgba false.
template <bool kFromRgba = true>
int DrawSpanFour(const Span& s, const Source& src, SDL_Color mod, SDL_BlendMode blend) {
  if (!InsidePicture(s, src)) return 0;
  const __m128i zero = _mm_setzero_si128();
  const __m128i tint = _mm_set_epi16(255, mod.r, mod.g, mod.b, 255, mod.r, mod.g, mod.b);  // lanes B, G, R, A
  const __m128i alphaMod = _mm_set1_epi16(mod.a);
  const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  const bool add = blend == SDL_BLENDMODE_ADD, tinted = mod.r != 255 || mod.g != 255 || mod.b != 255;
  int32_t u = s.u, v = s.v;
  int i = 0;
  for (; i + 4 <= s.count; i += 4) {
    const __m128i texels = NextFour(src, u, v);
    // All four transparent: the glow's dark corners.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(texels, 24), zero)) == 0xFFFF) continue;
    __m128i c[2] = {_mm_unpacklo_epi8(texels, zero), _mm_unpackhi_epi8(texels, zero)};
    if constexpr (kFromRgba) c[0] = SwapRedBlue(c[0]), c[1] = SwapRedBlue(c[1]);
    __m128i a[2];
    for (int k = 0; k < 2; ++k) {
      a[k] = Div255(_mm_mullo_epi16(Broadcast3(c[k]), alphaMod));  // the modulated alpha
      if (tinted) c[k] = Div255(_mm_mullo_epi16(c[k], tint));
      c[k] = Div255(_mm_mullo_epi16(c[k], a[k]));
      // Adding leaves the target's alpha; blending takes the modulated alpha itself.
      c[k] = add ? _mm_andnot_si128(alphaLanes, c[k])
                 : _mm_or_si128(_mm_andnot_si128(alphaLanes, c[k]), _mm_and_si128(alphaLanes, a[k]));
    }
    auto* out = reinterpret_cast<__m128i*>(s.out + i);
    __m128i d = _mm_loadu_si128(out);
    if (add) {
      d = _mm_adds_epu8(d, _mm_packus_epi16(c[0], c[1]));
    } else {
      const __m128i full = _mm_set1_epi16(255);
      const __m128i lo = Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(full, a[0])));
      const __m128i hi = Div255(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(full, a[1])));
      d = _mm_packus_epi16(_mm_add_epi16(c[0], lo), _mm_add_epi16(c[1], hi));
    }
    _mm_storeu_si128(out, d);
  }
  return i;
}
#endif

// A premultiplied picture (ARGB8888, each colour already times its alpha), modulated: the colour by the
// tint and then everything by the alpha, as the straight arithmetic above does, within a level or two.
uint32_t Modulate(uint32_t x, uint32_t m) { return (x * m + 1 + ((x * m) >> 8)) >> 8; }

void DrawPremultipliedSpan(const Span& s, const Source& src, const Layout& to, SDL_Color mod, bool add) {
  int32_t u = s.u, v = s.v;
  for (int i = 0; i < s.count; ++i, u += src.du, v += src.dv) {
    const int32_t cu = std::clamp(u, 0, src.maxU << 16), cv = std::clamp(v, 0, src.maxV << 16);
    const uint32_t texel = src.At(cu, cv);
    if (texel == 0) continue;  // nothing at all: the glow's dark corners
    const uint32_t a = Modulate(texel >> 24, mod.a);
    const uint32_t r = Modulate(Modulate((texel >> 16) & 0xFF, mod.r), mod.a);
    const uint32_t g = Modulate(Modulate((texel >> 8) & 0xFF, mod.g), mod.a);
    const uint32_t b = Modulate(Modulate(texel & 0xFF, mod.b), mod.a);
    uint32_t& d = s.out[i];
    uint32_t dr = (d >> to.r) & 0xFF, dg = (d >> to.g) & 0xFF, db = (d >> to.b) & 0xFF;
    uint32_t pixel;
    if (add) {
      pixel = (std::min(dr + r, 255u) << to.r) | (std::min(dg + g, 255u) << to.g) |
              (std::min(db + b, 255u) << to.b);
      if (to.alpha) pixel |= d & (0xFFu << to.a);
    } else {
      dr = r + (255 - a) * dr / 255;
      dg = g + (255 - a) * dg / 255;
      db = b + (255 - a) * db / 255;
      pixel = (dr << to.r) | (dg << to.g) | (db << to.b);
      if (to.alpha) pixel |= (a + (255 - a) * ((d >> to.a) & 0xFF) / 255) << to.a;
    }
    d = pixel;
  }
}

#if defined(__SSE2__)
// Four pixels at a time into ARGB8888 or RGB888, whose bytes go as the picture's: B, G, R, A (or X).
int DrawPremultipliedFour(const Span& s, const Source& src, SDL_Color mod, bool add) {
  if (!InsidePicture(s, src)) return 0;
  const __m128i zero = _mm_setzero_si128();
  const __m128i tint = _mm_set_epi16(255, mod.r, mod.g, mod.b, 255, mod.r, mod.g, mod.b);
  const __m128i fade = _mm_set1_epi16(mod.a);
  const __m128i colourBytes = _mm_set1_epi32(0x00FFFFFF);
  const bool tinted = mod.r != 255 || mod.g != 255 || mod.b != 255, faded = mod.a != 255;
  const bool opaqueAsIs = !add && !tinted && !faded;
  const __m128i ones = _mm_set1_epi32(-1);
  int32_t u = s.u, v = s.v;
  int i = 0;
  for (; i + 4 <= s.count; i += 4) {
    __m128i texels = NextFour(src, u, v);
    auto* out = reinterpret_cast<__m128i*>(s.out + i);
    if (opaqueAsIs && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_or_si128(texels, colourBytes), ones)) == 0xFFFF) {
      _mm_storeu_si128(out, texels);
      continue;
    }
    if (tinted || faded) {
      __m128i c[2] = {_mm_unpacklo_epi8(texels, zero), _mm_unpackhi_epi8(texels, zero)};
      for (__m128i& k : c) {
        if (tinted) k = Div255(_mm_mullo_epi16(k, tint));
        if (faded) k = Div255(_mm_mullo_epi16(k, fade));
      }
      texels = _mm_packus_epi16(c[0], c[1]);
    }
    __m128i d = _mm_loadu_si128(out);
    if (add) {
      d = _mm_adds_epu8(d, _mm_and_si128(texels, colourBytes));  // adding leaves the target's alpha
    } else {
      d = BlendPremultiplied(texels, d);
    }
    _mm_storeu_si128(out, d);
  }
  return i;
}
#endif

#if defined(TURNED_COPY_AVX2)
// Eight pixels at a time where the processor has AVX2: the texel addresses are worked out together and
// gathered, which is most of the cost of a turned picture.
__attribute__((target("avx2"))) __m256i Div255x8(__m256i x) {
  return _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_srli_epi16(x, 8)), 8);
}

__attribute__((target("avx2"))) __m256i Alpha8(__m256i x) {  // each pixel's alpha lane into its four lanes
  return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(x, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// BlendPremultiplied, eight pixels at a time.
__attribute__((target("avx2"))) __m256i BlendPremultipliedEight(__m256i src, __m256i dst) {
  const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi16(255);
  const __m256i lo = _mm256_unpacklo_epi8(src, zero), hi = _mm256_unpackhi_epi8(src, zero);
  const __m256i keepLo = _mm256_sub_epi16(full, Alpha8(lo)), keepHi = _mm256_sub_epi16(full, Alpha8(hi));
  return _mm256_packus_epi16(
      _mm256_add_epi16(lo, Div255x8(_mm256_mullo_epi16(_mm256_unpacklo_epi8(dst, zero), keepLo))),
      _mm256_add_epi16(hi, Div255x8(_mm256_mullo_epi16(_mm256_unpackhi_epi8(dst, zero), keepHi))));
}

// The colour and the blend of a premultiplied copy, in lanes, made once for all its pixels. Onto nothing
// (cleared pixels), blending or adding gives the modulated texel itself, its alpha kept or cleared.
struct PremultipliedLook {
  __m256i zero, tint, fade, colourBytes, ones;
  bool tinted, faded, opaqueAsIs, add, ontoNothing;
};

__attribute__((target("avx2"))) PremultipliedLook LookOf(SDL_Color mod, bool add, bool ontoNothing = false) {
  PremultipliedLook k;
  k.zero = _mm256_setzero_si256();
  k.tint = _mm256_setr_epi16(mod.b, mod.g, mod.r, 255, mod.b, mod.g, mod.r, 255, mod.b, mod.g, mod.r, 255,
                             mod.b, mod.g, mod.r, 255);
  k.fade = _mm256_set1_epi16(mod.a);
  k.colourBytes = _mm256_set1_epi32(0x00FFFFFF);
  k.ones = _mm256_set1_epi32(-1);
  k.tinted = mod.r != 255 || mod.g != 255 || mod.b != 255;
  k.faded = mod.a != 255;
  k.opaqueAsIs = !add && !k.tinted && !k.faded;
  k.add = add;
  k.ontoNothing = ontoNothing;
  return k;
}

// Eight texels drawn over `out`, the lanes past `mask` neither read nor written (a row's last few pixels).
// The arithmetic is the one-at-a-time span's, to the byte.
__attribute__((target("avx2"), always_inline)) inline void DrawEight(__m256i texels, uint32_t* to,
                                                                     __m256i mask, bool whole,
                                                                     const PremultipliedLook& k) {
  // Nothing to add or blend: the screen's pixels are neither read nor written (the gaps between rays).
  if (_mm256_testz_si256(texels, texels)) return;
  auto* out = reinterpret_cast<__m256i*>(to);
  // All eight opaque and blended as they are: they are the result (a picture's inside).
  if (whole && k.opaqueAsIs &&
      _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_or_si256(texels, k.colourBytes), k.ones)) == -1) {
    _mm256_storeu_si256(out, texels);
    return;
  }
  if (k.tinted || k.faded) {
    __m256i lo = _mm256_unpacklo_epi8(texels, k.zero), hi = _mm256_unpackhi_epi8(texels, k.zero);
    if (k.tinted) {
      lo = Div255x8(_mm256_mullo_epi16(lo, k.tint));
      hi = Div255x8(_mm256_mullo_epi16(hi, k.tint));
    }
    if (k.faded) {
      lo = Div255x8(_mm256_mullo_epi16(lo, k.fade));
      hi = Div255x8(_mm256_mullo_epi16(hi, k.fade));
    }
    texels = _mm256_packus_epi16(lo, hi);
  }
  __m256i d;
  if (k.ontoNothing) {
    d = k.add ? _mm256_and_si256(texels, k.colourBytes) : texels;
  } else {
    d = whole ? _mm256_loadu_si256(out) : _mm256_maskload_epi32(reinterpret_cast<const int*>(out), mask);
    d = k.add ? _mm256_adds_epu8(d, _mm256_and_si256(texels, k.colourBytes))
              : BlendPremultipliedEight(texels, d);
  }
  if (whole)
    _mm256_storeu_si256(out, d);
  else
    _mm256_maskstore_epi32(reinterpret_cast<int*>(out), mask, d);
}

// The lanes below `count` (1 to 7) set.
__attribute__((target("avx2"))) __m256i LanesBelow(int count) {
  return _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

__attribute__((target("avx2"))) int DrawPremultipliedEight(const Span& s, const Source& src, SDL_Color mod,
                                                           bool add, bool ontoNothing = false) {
  if (!InsidePicture(s, src)) return 0;
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  __m256i u = _mm256_add_epi32(_mm256_set1_epi32(s.u), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(src.du)));
  __m256i v = _mm256_add_epi32(_mm256_set1_epi32(s.v), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(src.dv)));
  const __m256i stepU = _mm256_set1_epi32(8 * src.du), stepV = _mm256_set1_epi32(8 * src.dv);
  const __m256i rowTexels = _mm256_set1_epi32(src.pitch / 4);
  const auto* texels0 = reinterpret_cast<const int*>(src.rows);
  const PremultipliedLook look = LookOf(mod, add, ontoNothing);
  // Upright at its own size (a picture not scaled): eight neighbouring texels, loaded as they lie.
  const int* along = src.du == (1 << 16) && src.dv == 0
                         ? texels0 + std::ptrdiff_t(s.v >> 16) * (src.pitch / 4) + (s.u >> 16)
                         : nullptr;
  auto eight = [&](int i, __m256i mask, bool whole) __attribute__((target("avx2"))) {
    const __m256i at =
        _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(v, 16), rowTexels), _mm256_srli_epi32(u, 16));
    __m256i texels;
    if (along)
      texels = whole ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(along + i))
                     : _mm256_maskload_epi32(along + i, mask);
    else
      texels = whole ? _mm256_i32gather_epi32(texels0, at, 4)
                     : _mm256_mask_i32gather_epi32(look.zero, texels0, at, mask, 4);
    u = _mm256_add_epi32(u, stepU);
    v = _mm256_add_epi32(v, stepV);
    DrawEight(texels, s.out + i, mask, whole, look);
  };
  int i = 0;
  for (; i + 8 <= s.count; i += 8) eight(i, look.ones, true);
  if (i < s.count) {
    eight(i, LanesBelow(s.count - i), false);
    i = s.count;
  }
  return i;
}

// Rows of a picture upright at its own size, `width` texels of each, eight at a time: the same bytes as
// DrawPremultipliedEight, with the colour's lanes made once and no texel address worked out.
__attribute__((target("avx2"))) void DrawPremultipliedRowsEight(const uint32_t* in, std::ptrdiff_t inPitch,
                                                                uint32_t* out, std::ptrdiff_t outPitch,
                                                                int width, int rows, SDL_Color mod,
                                                                bool add) {
  const PremultipliedLook look = LookOf(mod, add);
  const int whole = width & ~7;
  const __m256i rest = LanesBelow(std::max(1, width - whole));
  for (int y = 0; y < rows; ++y, in += inPitch, out += outPitch) {
    for (int x = 0; x < whole; x += 8)
      DrawEight(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x)), out + x, look.ones, true, look);
    if (whole < width)
      DrawEight(_mm256_maskload_epi32(reinterpret_cast<const int*>(in + whole), rest), out + whole, rest,
                false, look);
  }
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

bool Near(float a, float b) { return std::abs(a - b) <= 0.5f; }

// std::floor and std::ceil to int for values inside int's range: the same results, without the care for
// huge values that costs them several instructions each where the processor has no rounding instruction
// (a row of a small copy, a glyph's, a spark's, does four).
int FloorToInt(double x) {
  const int i = int(x);
  return i - (double(i) > x);
}
int CeilToInt(double x) {
  const int i = int(x);
  return i + (double(i) < x);
}

// Asks for the cache lines of `count` pixels from `from`, to be written, without waiting for them.
void PrefetchPixels(uint32_t* from, int count) {
  for (int x = 0; x < count; x += 16) __builtin_prefetch(from + x, 1);
  __builtin_prefetch(from + count - 1, 1);
}

// Asks for the part of a picture that `uv` spans, to be read, when it is small enough to stay in the caches:
// a turned picture is read across its rows, where the processor's own prefetching cannot follow, and a
// picture not drawn since the last frame (a flying sushi's) waited on memory for most of its texels.
void PrefetchTexels(const Texels& source, const SDL_FPoint uv[4]) {
  constexpr std::ptrdiff_t kPrefetchedBytes = 256 * 1024;
  float u0 = uv[0].x, u1 = u0, v0 = uv[0].y, v1 = v0;
  for (int i = 1; i < 4; ++i)
    u0 = std::min(u0, uv[i].x), u1 = std::max(u1, uv[i].x), v0 = std::min(v0, uv[i].y),
    v1 = std::max(v1, uv[i].y);
  const int x0 = std::clamp(int(std::floor(u0 * float(source.width))), 0, source.width);
  const int x1 = std::clamp(int(std::ceil(u1 * float(source.width))), 0, source.width);
  const int y0 = std::clamp(int(std::floor(v0 * float(source.height))), 0, source.height);
  const int y1 = std::clamp(int(std::ceil(v1 * float(source.height))), 0, source.height);
  if (x0 >= x1 || y0 >= y1 || std::ptrdiff_t(x1 - x0) * (y1 - y0) * 4 > kPrefetchedBytes) return;
  for (int y = y0; y < y1; ++y) {
    const uint8_t* row = source.rows + std::ptrdiff_t(y) * source.pitch;
    for (int x = x0; x < x1; x += 16) __builtin_prefetch(row + 4 * x, 0);
    __builtin_prefetch(row + 4 * (x1 - 1), 0);
  }
}

// Walks the quad's pixels row by row inside the viewport, handing each run of pixels with its first texel
// to `drawSpan(span, source)`. False when the quad is no parallelogram of the picture.
template <typename DrawSpanFn>
bool Walk(SDL_Surface* target, const SDL_Rect& viewport, const Texels& source, const SDL_FPoint c[4],
          const SDL_FPoint uv[4], DrawSpanFn&& drawSpan) {
  // Corners 0 (s 0, t 0), 1 (0, 1), 2 (1, 1), 3 (1, 0): a point is c0 + s (c3 - c0) + t (c1 - c0).
  if (!Near(c[0].x + c[2].x, c[1].x + c[3].x) || !Near(c[0].y + c[2].y, c[1].y + c[3].y)) return false;
  const float tw = float(source.width), th = float(source.height);
  if (!Near((uv[0].x + uv[2].x) * tw, (uv[1].x + uv[3].x) * tw) ||
      !Near((uv[0].y + uv[2].y) * th, (uv[1].y + uv[3].y) * th))
    return false;
  const double e1x = c[3].x - c[0].x, e1y = c[3].y - c[0].y, e2x = c[1].x - c[0].x, e2y = c[1].y - c[0].y;
  const double det = e1x * e2y - e1y * e2x;
  if (std::abs(det) < 1e-6) return true;  // no area: nothing to draw
  // s and t at a point (x, y): s = sx x + sy y + s0, likewise t; then texel coordinates from them.
  const double sx = e2y / det, sy = -e2x / det, s0 = -(c[0].x * sx + c[0].y * sy);
  const double tx = -e1y / det, ty = e1x / det, t0 = -(c[0].x * tx + c[0].y * ty);
  const double us = (uv[3].x - uv[0].x) * tw, ut = (uv[1].x - uv[0].x) * tw, u0 = uv[0].x * tw;
  const double vs = (uv[3].y - uv[0].y) * th, vt = (uv[1].y - uv[0].y) * th, v0 = uv[0].y * th;
  const double ux = us * sx + ut * tx, uy = us * sy + ut * ty, uc = u0 + us * s0 + ut * t0;
  const double vx = vs * sx + vt * tx, vy = vs * sy + vt * ty, vc = v0 + vs * s0 + vt * t0;

  // Pixels of the viewport that lie inside the target.
  const int left = std::max(0, -viewport.x), top = std::max(0, -viewport.y);
  const int right = std::min(viewport.w, target->w - viewport.x);
  const int bottom = std::min(viewport.h, target->h - viewport.y);
  float minY = c[0].y, maxY = c[0].y;
  for (int i = 1; i < 4; ++i) minY = std::min(minY, c[i].y), maxY = std::max(maxY, c[i].y);
  const int y0 = std::max(top, int(std::floor(minY))), y1 = std::min(bottom, int(std::ceil(maxY)));
  if (y0 >= y1 || left >= right) return true;

  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
  PrefetchTexels(source, uv);
  const Source src{source.rows,
                   source.pitch,
                   source.width - 1,
                   source.height - 1,
                   int32_t(std::lround(ux * 65536)),
                   int32_t(std::lround(vx * 65536))};
  // The pixels of a row whose centres have 0 <= q < 1, for q = qx x + qc (q being s or t).
  auto clip = [](double qx, double qc, double& lo, double& hi) {
    if (std::abs(qx) < 1e-12) {
      if (qc < 0 || qc >= 1) lo = hi;
      return;
    }
    double a = -qc / qx, b = (1 - qc) / qx;
    if (a > b) std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
  };
  // In tiles of a few rows by a few dozen pixels: a turned picture is read across its rows, and a tile's
  // texels stay in the nearest cache while it is drawn.
  constexpr int kTileRows = 16, kTileWidth = 256, kPrefetchedPixels = 128;
  struct Row {
    int x0, x1;
    int32_t u, v;
    uint32_t* out;
  };
  Row rows[kTileRows];
  // A side upright on the screen (s or t the same down a column) clips every row alike: worked out once.
  // Most copies are upright, and a small one (a glyph) otherwise spends much of its time on its rows' ends.
  const bool sFixed = sy == 0, tFixed = ty == 0;
  double fixedLo = left + 0.5, fixedHi = right + 0.5;  // pixel centres fixedLo <= x < fixedHi
  if (sFixed) clip(sx, s0, fixedLo, fixedHi);
  if (tFixed) clip(tx, t0, fixedLo, fixedHi);
  for (int band = y0; band < y1; band += kTileRows) {
    const int n = std::min(kTileRows, y1 - band);
    int bandX0 = right, bandX1 = left;
    for (int k = 0; k < n; ++k) {
      const int y = band + k;
      const double yc = y + 0.5;
      double lo = fixedLo, hi = fixedHi;  // the row's pixel centres lo <= x < hi
      if (!sFixed) clip(sx, sy * yc + s0, lo, hi);
      if (!tFixed) clip(tx, ty * yc + t0, lo, hi);
      Row& row = rows[k];
      // Past the viewport's sides the row is empty either way; inside them the bounds are ints.
      row.x0 = std::max(left, CeilToInt(std::min(lo, right + 0.5) - 0.5));
      row.x1 = std::min(right, CeilToInt(std::max(hi, left + 0.5) - 0.5));
      if (row.x0 >= row.x1) continue;
      bandX0 = std::min(bandX0, row.x0);
      bandX1 = std::max(bandX1, row.x1);
      const double xc = row.x0 + 0.5;
      row.u = FloorToInt((ux * xc + uy * yc + uc) * 65536);
      row.v = FloorToInt((vx * xc + vy * yc + vc) * 65536);
      row.out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) +
                                            std::ptrdiff_t(viewport.y + y) * target->pitch) +
                viewport.x;
      // The screen is larger than the caches: a short row (a glyph's, a spark's) would wait on its pixels
      // when it is drawn. Asked for now, they arrive while the rows above are drawn.
      PrefetchPixels(row.out + row.x0, std::min(row.x1 - row.x0, kPrefetchedPixels));
    }
    for (int tile = bandX0; tile < bandX1; tile += kTileWidth) {
      for (int k = 0; k < n; ++k) {
        const Row& row = rows[k];
        const int x0 = std::max(row.x0, tile), x1 = std::min(row.x1, tile + kTileWidth);
        if (x0 >= x1) continue;
        const int skip = x0 - row.x0;
        drawSpan(Span{row.u + skip * src.du, row.v + skip * src.dv, row.out + x0, x1 - x0}, src);
      }
    }
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  return true;
}

// The span drawn four pixels at a time where `four` can, the rest one at a time.
template <typename FourFn, typename OneFn>
void Split(Span span, const Source& src, bool four, FourFn&& drawFour, OneFn&& drawOne) {
#if defined(__SSE2__)
  if (four) {
    const int done = drawFour(span, src);
    span = {span.u + done * src.du, span.v + done * src.dv, span.out + done, span.count - done};
  }
#else
  (void)four;
  (void)drawFour;
#endif
  drawOne(span, src);
}

bool ScreenFormat(const SDL_Surface& target) {
  return target.format->format == SDL_PIXELFORMAT_ARGB8888 || target.format->format == SDL_PIXELFORMAT_RGB888;
}

uint32_t* PixelRow(SDL_Surface* surface, int y) {
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                     std::ptrdiff_t(y) * surface->pitch);
}

// A span of a picture in straight colours with SDL's blitter arithmetic: four at a time where `four` can.
void DrawStraightSpan(const Span& span, const Source& src, bool four, const Layout& in, const Layout& to,
                      SDL_Color color, SDL_BlendMode blend) {
  Split(
      span, src, four,
      [&](const Span& s, const Source& p) {
#if defined(__SSE2__)
        return DrawSpanFour(s, p, color, blend);
#else
        (void)s;
        (void)p;
        return 0;
#endif
      },
      [&](const Span& s, const Source& p) { DrawSpan(s, p, in, to, color, blend); });
}

// A span of a premultiplied picture, eight or four at a time where `widest` and the processor allow.
// Onto nothing (cleared pixels) the eight-wide kernel skips reading them, for the same bytes.
void DrawPremultipliedRun(const Span& span, const Source& src, int widest, const Layout& to, SDL_Color color,
                          bool add, bool ontoNothing = false) {
#if !defined(TURNED_COPY_AVX2)
  (void)ontoNothing;  // the narrower kernels blend onto the cleared pixels, for the same bytes
#endif
  Split(
      span, src, widest >= 4,
      [&](const Span& s, const Source& p) {
#if defined(TURNED_COPY_AVX2)
        if (widest >= 8 && HasAvx2()) return DrawPremultipliedEight(s, p, color, add, ontoNothing);
#endif
#if defined(__SSE2__)
        return DrawPremultipliedFour(s, p, color, add);
#else
        (void)s;
        (void)p;
        return 0;
#endif
      },
      [&](const Span& s, const Source& p) { DrawPremultipliedSpan(s, p, to, color, add); });
}

bool CanDrawPremultiplied(const SDL_Surface* target, const TurnedPicture& source, SDL_BlendMode blend) {
  return target && !source.texels.empty() && target->format->BytesPerPixel == 4 &&
         (blend == SDL_BLENDMODE_BLEND || blend == SDL_BLENDMODE_ADD);
}

}  // namespace

bool TurnedCopy::Draw(SDL_Surface* target, const SDL_Rect& viewport, const SDL_Surface* source,
                      const SDL_FPoint corners[4], const SDL_FPoint uv[4], SDL_Color color,
                      SDL_BlendMode blend) {
  if (!target || !source || !source->pixels || SDL_MUSTLOCK(source)) return false;
  if (target->format->BytesPerPixel != 4 || source->format->BytesPerPixel != 4) return false;
  if (blend != SDL_BLENDMODE_BLEND && blend != SDL_BLENDMODE_ADD && blend != SDL_BLENDMODE_NONE) return false;
  const Layout in(*source->format), to(*target->format);
  const bool four = source->format->format == SDL_PIXELFORMAT_RGBA32 && ScreenFormat(*target) &&
                    blend != SDL_BLENDMODE_NONE;
  const Texels texels{static_cast<const uint8_t*>(source->pixels), source->w, source->h, source->pitch};
  return Walk(target, viewport, texels, corners, uv, [&](const Span& span, const Source& src) {
    DrawStraightSpan(span, src, four, in, to, color, blend);
  });
}

namespace {
bool DrawPremultipliedQuad(SDL_Surface* target, const SDL_Rect& viewport, const TurnedPicture& source,
                           const SDL_FPoint corners[4], const SDL_FPoint uv[4], SDL_Color color,
                           SDL_BlendMode blend, int widest, bool ontoNothing) {
  if (!CanDrawPremultiplied(target, source, blend)) return false;
  const Layout to(*target->format);
  const bool add = blend == SDL_BLENDMODE_ADD;
  if (!ScreenFormat(*target)) widest = 1;
  const Texels texels{reinterpret_cast<const uint8_t*>(source.texels.data()), source.width, source.height,
                      source.pitch * 4};
  return Walk(target, viewport, texels, corners, uv, [&](const Span& span, const Source& src) {
    DrawPremultipliedRun(span, src, widest, to, color, add, ontoNothing);
  });
}
}  // namespace

std::shared_ptr<TurnedPicture> TurnedCopy::Sampled(const TurnedPicture& source, const SDL_FPoint corners[4],
                                                   const SDL_FPoint uv[4], int width, int height) {
  if (width <= 0 || height <= 0 || source.texels.empty()) return nullptr;
  auto out = std::make_shared<TurnedPicture>();
  out->width = out->pitch = width;
  out->height = height;
  out->soft = source.soft;
  out->texels.assign(std::size_t(width) * std::size_t(height), 0);
  SDL_Surface* pixels = nullptr;
  {
    std::lock_guard lock(PictureDecoder::SurfaceMutex());
    pixels = SDL_CreateRGBSurfaceWithFormatFrom(out->texels.data(), width, height, 32, width * 4,
                                                SDL_PIXELFORMAT_ARGB8888);
  }
  // Blended white onto nothing, a sample is the texel itself.
  const bool drawn =
      pixels && DrawPremultipliedQuad(pixels, SDL_Rect{0, 0, width, height}, source, corners, uv,
                                      SDL_Color{255, 255, 255, 255}, SDL_BLENDMODE_BLEND, 8, true);
  {
    std::lock_guard lock(PictureDecoder::SurfaceMutex());
    SDL_FreeSurface(pixels);
  }
  return drawn ? out : nullptr;
}

bool TurnedCopy::DrawPremultiplied(SDL_Surface* target, const SDL_Rect& viewport, const TurnedPicture& source,
                                   const SDL_FPoint corners[4], const SDL_FPoint uv[4], SDL_Color color,
                                   SDL_BlendMode blend, int widest) {
  return DrawPremultipliedQuad(target, viewport, source, corners, uv, color, blend, widest, false);
}

bool TurnedCopy::DrawPremultipliedUpright(SDL_Surface* target, const SDL_Rect& viewport,
                                          const TurnedPicture& source, int x, int y, SDL_Color color,
                                          SDL_BlendMode blend, int widest) {
  if (!CanDrawPremultiplied(target, source, blend)) return false;
  if (!ScreenFormat(*target)) widest = 1;
  // The picture's pixels inside the viewport and the target, from the viewport's corner.
  const int64_t left = std::max<int64_t>({x, 0, -int64_t(viewport.x)});
  const int64_t top = std::max<int64_t>({y, 0, -int64_t(viewport.y)});
  const int64_t right =
      std::min<int64_t>({int64_t(x) + source.width, viewport.w, int64_t(target->w) - viewport.x});
  const int64_t bottom =
      std::min<int64_t>({int64_t(y) + source.height, viewport.h, int64_t(target->h) - viewport.y});
  if (left >= right || top >= bottom) return true;
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
  const int width = int(right - left), rows = int(bottom - top);
  uint32_t* out = PixelRow(target, int(viewport.y + top)) + viewport.x + left;
  const std::ptrdiff_t outPitch = target->pitch / 4;
  // The screen is larger than the caches: a small copy's (a glyph's) pixels are all asked for first, to
  // arrive together, rather than each row waiting on its own.
  constexpr int kPrefetchedPixels = 32768;  // 128 KB of the screen
  if (width * rows <= kPrefetchedPixels)
    for (int row = 0; row < rows; ++row) PrefetchPixels(out + row * outPitch, width);
  const bool add = blend == SDL_BLENDMODE_ADD;
#if defined(TURNED_COPY_AVX2)
  if (widest >= 8 && HasAvx2()) {
    const uint32_t* in = source.texels.data() + (top - y) * source.pitch + (left - x);
    DrawPremultipliedRowsEight(in, source.pitch, out, outPitch, width, rows, color, add);
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    return true;
  }
#endif
  const Layout to(*target->format);
  const Source src{reinterpret_cast<const uint8_t*>(source.texels.data()),
                   source.pitch * 4,
                   source.width - 1,
                   source.height - 1,
                   1 << 16,
                   0};
  for (int row = 0; row < rows; ++row)
    DrawPremultipliedRun(
        Span{int32_t((left - x) << 16), int32_t((top - y + row) << 16), out + row * outPitch, width}, src,
        widest, to, color, add);
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  return true;
}

namespace {
// Where SDL's linear stretch of `from` texels across `to` pixels reads each pixel. Pixels before the first
// texel's centre or past the last one's take that texel alone.
using Tap = TurnedCopy::Scratch::Tap;
void LinearTaps(int from, int to, std::vector<Tap>& taps) {
  const int64_t step = (int64_t(from) << 16) / to;
  int64_t at = ((step * 0x8000 + 0x8000) >> 16) - 0x8000;  // the first centre, rounded as SDL rounds it
  taps.resize(std::size_t(to));
  for (Tap& tap : taps) {
    if (at < 0 || from < 2)
      tap = {0, 0};
    else if ((at >> 16) > from - 2)
      tap = {from - 2, 128};
    else
      tap = {int(at >> 16), int((at >> 9) & 127)};
    at += step;
  }
}

// One row of SDL's linear stretch, with its SSE2 arithmetic (so the same bytes): the picture's rows r0 and
// r1 weighed (128 - down) and down into `between` (each channel a 16-bit sum, `width` texels and one more
// to read past the last), then each pixel of `out` from the two sums its tap names, weighed (128 - weight)
// and weight, in full before one shift.
#if defined(TURNED_COPY_AVX2)
// The same, four texels a time down and eight pixels across, where the processor has AVX2. Each returns how
// far it went, for the rest to finish.
__attribute__((target("avx2"))) int LinearDownEight(const uint32_t* r0, const uint32_t* r1, int width,
                                                    int down, uint16_t* sums) {
  const __m256i up = _mm256_set1_epi16(short(128 - down)), on = _mm256_set1_epi16(short(down));
  int x = 0;
  for (; x + 4 <= width; x += 4) {
    const __m256i a = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + x)));
    const __m256i b = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + x)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums + 4 * x),
                        _mm256_add_epi16(_mm256_mullo_epi16(a, up), _mm256_mullo_epi16(b, on)));
  }
  return x;
}

// Pixels a and b of a row, each in a half: four 32-bit channels. `weights` holds a's weights in its lower
// half and b's in its upper, each (weight << 16 | 128 - weight) in all four lanes.
__attribute__((target("avx2"))) __m256i LinearTwo(const uint16_t* sums, Tap a, Tap b, __m256i weights) {
  const __m256i pairs = _mm256_inserti128_si256(
      _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + 4 * a.index))),
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + 4 * b.index)), 1);
  return _mm256_srli_epi32(
      _mm256_madd_epi16(_mm256_unpacklo_epi16(pairs, _mm256_srli_si256(pairs, 8)), weights), 14);
}

__attribute__((target("avx2"))) int LinearAcrossEight(const uint16_t* sums, const std::vector<Tap>& across,
                                                      uint32_t* out) {
  static_assert(sizeof(Tap) == 8, "taps load as pairs of 32-bit lanes");
  const int count = int(across.size());
  const Tap* taps = across.data();
  // Packed, the halves hold pixels 0, 2, 4, 6 and 1, 3, 5, 7.
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  // Four taps load as index, weight, index, weight...: each weight goes to the four lanes of its pixel.
  const __m256i firstPair = _mm256_setr_epi32(1, 1, 1, 1, 3, 3, 3, 3);
  const __m256i secondPair = _mm256_setr_epi32(5, 5, 5, 5, 7, 7, 7, 7);
  const __m256i full = _mm256_set1_epi32(128);
  auto weighed = [&](int at) __attribute__((target("avx2"))) {
    const __m256i four = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(taps + at));
    return _mm256_or_si256(_mm256_slli_epi32(four, 16), _mm256_sub_epi32(full, four));
  };
  int x = 0;
  for (; x + 8 <= count; x += 8) {
    const __m256i w0 = weighed(x), w1 = weighed(x + 4);
    const __m256i low = _mm256_packs_epi32(
        LinearTwo(sums, taps[x], taps[x + 1], _mm256_permutevar8x32_epi32(w0, firstPair)),
        LinearTwo(sums, taps[x + 2], taps[x + 3], _mm256_permutevar8x32_epi32(w0, secondPair)));
    const __m256i high = _mm256_packs_epi32(
        LinearTwo(sums, taps[x + 4], taps[x + 5], _mm256_permutevar8x32_epi32(w1, firstPair)),
        LinearTwo(sums, taps[x + 6], taps[x + 7], _mm256_permutevar8x32_epi32(w1, secondPair)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                        _mm256_permutevar8x32_epi32(_mm256_packus_epi16(low, high), order));
  }
  return x;
}
#endif

void LinearRow(const uint32_t* r0, const uint32_t* r1, int width, int down, const std::vector<Tap>& across,
               std::vector<uint16_t>& between, uint32_t* out) {
  between.resize(std::size_t(width + 1) * 4);
  uint16_t* sums = between.data();
  const int count = int(across.size());
  int x = 0;
#if defined(TURNED_COPY_AVX2)
  const bool avx2 = HasAvx2();
  if (avx2) x = LinearDownEight(r0, r1, width, down, sums);
#endif
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), up = _mm_set1_epi16(short(128 - down)),
                on = _mm_set1_epi16(short(down));
  for (; x + 2 <= width; x += 2) {
    const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0 + x));
    const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r1 + x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + 4 * x),
                     _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), up),
                                   _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), on)));
  }
#endif
  for (; x < width; ++x)
    for (int c = 0; c < 4; ++c)
      sums[4 * x + c] = uint16_t(((r0[x] >> (8 * c)) & 0xFF) * uint32_t(128 - down) +
                                 ((r1[x] >> (8 * c)) & 0xFF) * uint32_t(down));
  std::copy_n(sums + 4 * (width - 1), 4, sums + 4 * width);  // read with no weight past the last
  x = 0;
#if defined(TURNED_COPY_AVX2)
  if (avx2) x = LinearAcrossEight(sums, across, out);
#endif
#if defined(__SSE2__)
  auto pixel = [&](int i) {
    const Tap tap = across[std::size_t(i)];
    const __m128i pair = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + 4 * tap.index));
    const __m128i weights = _mm_set1_epi32(int(uint32_t(tap.weight) << 16 | uint32_t(128 - tap.weight)));
    return _mm_srli_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(pair, _mm_srli_si128(pair, 8)), weights), 14);
  };
  for (; x + 4 <= count; x += 4) {
    const __m128i lo = _mm_packs_epi32(pixel(x), pixel(x + 1)),
                  hi = _mm_packs_epi32(pixel(x + 2), pixel(x + 3));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; x < count; ++x) {
    const Tap tap = across[std::size_t(x)];
    uint32_t texel = 0;
    for (int c = 0; c < 4; ++c)
      texel |= ((uint32_t(sums[4 * tap.index + c]) * uint32_t(128 - tap.weight) +
                 uint32_t(sums[4 * tap.index + 4 + c]) * uint32_t(tap.weight)) >>
                14)
               << (8 * c);
    out[x] = texel;
  }
}

#if defined(TURNED_COPY_AVX2)
__attribute__((target("avx2"))) __m256i SwapRedBlueEight(__m256i x) {  // 16-bit channel lanes
  return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(x, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
}
// Four texels in 16-bit channel lanes over four pixels, with BlendPlainRow's arithmetic.
__attribute__((target("avx2"))) __m256i BlendPlainFour(__m256i texels, __m256i under) {
  const __m256i full = _mm256_set1_epi16(255);
  const __m256i alphaLanes = _mm256_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1);
  const __m256i a = Alpha8(texels), on = _mm256_blendv_epi8(a, full, alphaLanes);
  return _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(texels, on), 8),
                          _mm256_srli_epi16(_mm256_mullo_epi16(under, _mm256_sub_epi16(full, a)), 8));
}
// BlendPlainRow's blend eight pixels at a time where the processor has AVX2; returns how many it blended.
template <bool kFromRgba>
__attribute__((target("avx2"))) int BlendPlainEight(const uint32_t* in, uint32_t* out, int count) {
  const __m256i zero = _mm256_setzero_si256(), opaqueAlpha = _mm256_set1_epi32(255);
  int x = 0;
  for (; x + 8 <= count; x += 8) {
    const __m256i texels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x));
    const __m256i alpha = _mm256_srli_epi32(texels, 24);
    const __m256i none = _mm256_cmpeq_epi32(alpha, zero), opaque = _mm256_cmpeq_epi32(alpha, opaqueAlpha);
    if (_mm256_movemask_epi8(none) == -1) continue;
    auto* at = reinterpret_cast<__m256i*>(out + x);
    __m256i lo = _mm256_unpacklo_epi8(texels, zero), hi = _mm256_unpackhi_epi8(texels, zero);
    if constexpr (kFromRgba) lo = SwapRedBlueEight(lo), hi = SwapRedBlueEight(hi);
    const __m256i ordered = _mm256_packus_epi16(lo, hi);
    if (_mm256_movemask_epi8(opaque) == -1) {  // a picture's inside
      _mm256_storeu_si256(at, ordered);
      continue;
    }
    const __m256i d = _mm256_loadu_si256(at);
    const __m256i blended =
        _mm256_blendv_epi8(_mm256_packus_epi16(BlendPlainFour(lo, _mm256_unpacklo_epi8(d, zero)),
                                               BlendPlainFour(hi, _mm256_unpackhi_epi8(d, zero))),
                           ordered, opaque);
    _mm256_storeu_si256(at, _mm256_blendv_epi8(blended, d, none));
  }
  return x;
}
#endif

// A row of RGBA32 texels (ARGB8888 ones, kFromRgba false) blended unmodulated over ARGB8888 (or RGB888)
// pixels as SDL's blitter for that case blends: each channel (src x alpha >> 8) + (dst x (255 - alpha) >> 8),
// the alpha's own with 255 for the first alpha; transparent texels leave the pixel, opaque ones replace it.
template <bool kFromRgba>
void BlendPlainRow(const uint32_t* in, uint32_t* out, int count) {
  int x = 0;
#if defined(TURNED_COPY_AVX2)
  if (HasAvx2()) x = BlendPlainEight<kFromRgba>(in, out, count);
#endif
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
  const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  for (; x + 4 <= count; x += 4) {
    const __m128i texels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
    const __m128i alpha = _mm_srli_epi32(texels, 24);
    const __m128i none = _mm_cmpeq_epi32(alpha, zero), opaque = _mm_cmpeq_epi32(alpha, _mm_set1_epi32(255));
    if (_mm_movemask_epi8(none) == 0xFFFF) continue;
    auto* at = reinterpret_cast<__m128i*>(out + x);
    auto order = [](__m128i c) { return kFromRgba ? SwapRedBlue(c) : c; };
    const __m128i ordered =
        _mm_packus_epi16(order(_mm_unpacklo_epi8(texels, zero)), order(_mm_unpackhi_epi8(texels, zero)));
    if (_mm_movemask_epi8(opaque) == 0xFFFF) {  // a picture's inside
      _mm_storeu_si128(at, ordered);
      continue;
    }
    const __m128i d = _mm_loadu_si128(at);
    __m128i half[2];
    for (int k = 0; k < 2; ++k) {
      const __m128i c = order(k == 0 ? _mm_unpacklo_epi8(texels, zero) : _mm_unpackhi_epi8(texels, zero));
      const __m128i a = Broadcast3(c);
      const __m128i on = _mm_or_si128(_mm_andnot_si128(alphaLanes, a), _mm_and_si128(alphaLanes, full));
      const __m128i under = k == 0 ? _mm_unpacklo_epi8(d, zero) : _mm_unpackhi_epi8(d, zero);
      half[k] = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(c, on), 8),
                              _mm_srli_epi16(_mm_mullo_epi16(under, _mm_sub_epi16(full, a)), 8));
    }
    __m128i blended = _mm_packus_epi16(half[0], half[1]);
    blended = _mm_or_si128(_mm_and_si128(opaque, ordered), _mm_andnot_si128(opaque, blended));
    _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(none, d), _mm_andnot_si128(none, blended)));
  }
#endif
  for (; x < count; ++x) {
    const uint32_t t = in[x], a = t >> 24;
    if (a == 0) continue;
    // RGBA32 texels into ARGB8888's order.
    const uint32_t texel = kFromRgba ? (t & 0xFF00FF00u) | ((t & 0xFF) << 16) | ((t >> 16) & 0xFF) : t;
    if (a == 255) {
      out[x] = texel;
      continue;
    }
    const uint32_t d = out[x];
    uint32_t pixel = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const uint32_t on = shift == 24 ? 255 : a;
      pixel |= ((((texel >> shift) & 0xFF) * on >> 8) + (((d >> shift) & 0xFF) * (255 - a) >> 8)) << shift;
    }
    out[x] = pixel;
  }
}

// The taps of SDL's linear stretch of `src` to `width` x `height`, mirrored as SDL mirrors the stretched
// copy.
void StretchTaps(const SDL_Rect& src, int width, int height, int flip, TurnedCopy::Scratch& scratch) {
  LinearTaps(src.w, width, scratch.across);
  LinearTaps(src.h, height, scratch.down);
  if (flip & SDL_FLIP_HORIZONTAL) std::reverse(scratch.across.begin(), scratch.across.end());
  if (flip & SDL_FLIP_VERTICAL) std::reverse(scratch.down.begin(), scratch.down.end());
}

// Row `y` of that stretch of the part `src` of `source`, in the picture's own layout, into `out`.
void StretchedRow(const SDL_Surface* source, const SDL_Rect& src, int y, TurnedCopy::Scratch& scratch,
                  uint32_t* out) {
  auto texelRow = [&](int at) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(source->pixels) +
                                             std::ptrdiff_t(src.y + at) * source->pitch) +
           src.x;
  };
  const Tap down = scratch.down[std::size_t(y)];
  const uint32_t* r0 = texelRow(down.index);
  LinearRow(r0, down.weight ? texelRow(down.index + 1) : r0, src.w, down.weight, scratch.across,
            scratch.between, out);
}
}  // namespace

bool TurnedCopy::Stretch(const SDL_Surface* source, const SDL_Rect& src, int width, int height, int flip,
                         uint32_t* out, Scratch& scratch) {
  if (!source || !source->pixels || SDL_MUSTLOCK(source) || source->format->format != SDL_PIXELFORMAT_RGBA32)
    return false;
  if (src.w <= 0 || src.h <= 0 || width <= 0 || height <= 0 || src.x < 0 || src.y < 0 ||
      src.x + src.w > source->w || src.y + src.h > source->h)
    return false;
  StretchTaps(src, width, height, flip, scratch);
  // Each channel is filtered on its own: stretched in the picture's layout, then swapped, it is the same.
  for (int y = 0; y < height; ++y, out += width) {
    StretchedRow(source, src, y, scratch, out);
    PixelRows::SwapRedBlue(out, out, width);
  }
  return true;
}

bool TurnedCopy::DrawStretched(SDL_Surface* target, const SDL_Rect& clip, const SDL_Surface* source,
                               const SDL_Rect& src, const SDL_Rect& dst, int flip, SDL_Color color,
                               SDL_BlendMode blend, Scratch& scratch) {
  if (!target || !source || !source->pixels || SDL_MUSTLOCK(source) || SDL_MUSTLOCK(target)) return false;
  if (target->format->BytesPerPixel != 4 || source->format->BytesPerPixel != 4) return false;
  if (blend != SDL_BLENDMODE_BLEND && blend != SDL_BLENDMODE_ADD) return false;
  if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0 || src.x < 0 || src.y < 0 ||
      src.x + src.w > source->w || src.y + src.h > source->h)
    return false;
  // A copy past the target's sides SDL stretches whole, then blits the part that shows. Clipped inside
  // them, it moves its samples to the part left: only copies that show whole are ours there.
  const SDL_Rect whole{0, 0, target->w, target->h};
  SDL_Rect allowed, shown;
  if (!SDL_IntersectRect(&whole, &clip, &allowed)) return true;
  const bool inside = dst.x >= 0 && dst.y >= 0 && dst.x + dst.w <= target->w && dst.y + dst.h <= target->h;
  if (!SDL_IntersectRect(&dst, &allowed, &shown)) return true;
  if (inside && !SDL_RectEquals(&shown, &dst)) return false;
  StretchTaps(src, dst.w, dst.h, flip, scratch);
  scratch.row.resize(std::size_t(dst.w));
  // Each row stretched into `row`, in the picture's own layout, then blended or added as a copy at its size.
  const Layout in(*source->format), to(*target->format);
  const bool four = source->format->format == SDL_PIXELFORMAT_RGBA32 && ScreenFormat(*target);
  // Unmodulated and blended, SDL takes a faster blitter with arithmetic of its own.
  const bool plain = four && blend == SDL_BLENDMODE_BLEND && color.r == 255 && color.g == 255 &&
                     color.b == 255 && color.a == 255;
  const Source stretched{
      reinterpret_cast<const uint8_t*>(scratch.row.data()), dst.w * 4, dst.w - 1, 0, 1 << 16, 0};
  const int left = shown.x - dst.x;
  for (int y = shown.y - dst.y; y < shown.y - dst.y + shown.h; ++y) {
    StretchedRow(source, src, y, scratch, scratch.row.data());
    uint32_t* out = PixelRow(target, dst.y + y) + shown.x;
    if (plain)
      BlendPlainRow<true>(scratch.row.data() + left, out, shown.w);
    else
      DrawStraightSpan(Span{left << 16, 0, out, shown.w}, stretched, four, in, to, color, blend);
  }
  return true;
}

namespace {
// A row of ARGB8888 texels tinted and faded by `color`, then blended, with the arithmetic of SDL's blitter
// for a modulated blend (its slow blitter's, which DrawSpan follows).
void BlendModulatedRow(const uint32_t* in, uint32_t* out, int count, SDL_Color color, const Layout& to) {
  constexpr Layout kArgb{16, 8, 0, 24, true};
  const Source row{reinterpret_cast<const uint8_t*>(in), count * 4, count - 1, 0, 1 << 16, 0};
  int done = 0;
#if defined(__SSE2__)
  done = DrawSpanFour<false>(Span{0, 0, out, count}, row, color, SDL_BLENDMODE_BLEND);
  // Into RGB888 SDL leaves no alpha.
  if (!to.alpha)
    for (int x = 0; x < done; ++x) out[x] &= 0x00FFFFFFu;
#endif
  if (done < count)
    DrawSpan(Span{done << 16, 0, out + done, count - done}, row, kArgb, to, color, SDL_BLENDMODE_BLEND);
}

#if defined(TURNED_COPY_AVX2)
// BlendFilledRow eight pixels at a time where the processor has AVX2; returns how many it filled.
__attribute__((target("avx2"))) int BlendFilledEight(uint32_t* out, int count, uint32_t colour, int keep) {
  const __m256i zero = _mm256_setzero_si256(), kept = _mm256_set1_epi16(int16_t(keep));
  const __m256i added = _mm256_unpacklo_epi8(_mm256_set1_epi32(int(colour)), zero);
  int x = 0;
  for (; x + 8 <= count; x += 8) {
    auto* at = reinterpret_cast<__m256i*>(out + x);
    const __m256i d = _mm256_loadu_si256(at);
    const __m256i lo =
        _mm256_add_epi16(Div255x8(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), kept)), added);
    const __m256i hi =
        _mm256_add_epi16(Div255x8(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), kept)), added);
    _mm256_storeu_si256(at, _mm256_packus_epi16(lo, hi));
  }
  return x;
}
#endif

// A flat colour blended over a row as SDL's software renderer fills a rectangle: each channel of the pixel
// times 255 - alpha over 255, plus `colour` (the colour already times its alpha over 255, with the alpha).
void BlendFilledRow(uint32_t* out, int count, uint32_t colour, int keep) {
  int x = 0;
#if defined(TURNED_COPY_AVX2)
  if (HasAvx2()) x = BlendFilledEight(out, count, colour, keep);
#endif
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), kept = _mm_set1_epi16(int16_t(keep));
  const __m128i added = _mm_unpacklo_epi8(_mm_set1_epi32(int(colour)), zero);
  for (; x + 4 <= count; x += 4) {
    auto* at = reinterpret_cast<__m128i*>(out + x);
    const __m128i d = _mm_loadu_si128(at);
    const __m128i lo = _mm_add_epi16(Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), kept)), added);
    const __m128i hi = _mm_add_epi16(Div255(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), kept)), added);
    _mm_storeu_si128(at, _mm_packus_epi16(lo, hi));
  }
#endif
  for (; x < count; ++x) {
    uint32_t pixel = 0;
    for (int shift = 0; shift < 32; shift += 8)
      pixel |= (((out[x] >> shift) & 0xFF) * uint32_t(keep) / 255 + ((colour >> shift) & 0xFF)) << shift;
    out[x] = pixel;
  }
}
}  // namespace

bool TurnedCopy::Fill(SDL_Surface* target, const SDL_Rect& clip, const SDL_Rect& rect, SDL_Color color,
                      SDL_BlendMode blend) {
  if (!target || SDL_MUSTLOCK(target) || !ScreenFormat(*target)) return false;
  if (blend != SDL_BLENDMODE_NONE && blend != SDL_BLENDMODE_BLEND) return false;
  const SDL_Rect whole{0, 0, target->w, target->h};
  SDL_Rect allowed, shown;
  if (!SDL_IntersectRect(&whole, &clip, &allowed) || !SDL_IntersectRect(&rect, &allowed, &shown)) return true;
  const bool alpha = target->format->format == SDL_PIXELFORMAT_ARGB8888;
  auto pack = [&](uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return (alpha ? a << 24 : 0) | (r << 16) | (g << 8) | b;
  };
  if (blend == SDL_BLENDMODE_NONE) {
    const uint32_t pixel = pack(color.r, color.g, color.b, color.a);
    for (int y = shown.y; y < shown.y + shown.h; ++y)
      std::fill_n(PixelRow(target, y) + shown.x, shown.w, pixel);
    return true;
  }
  // SDL scales the colour by its alpha once, and into RGB888 keeps no alpha.
  const uint32_t a = color.a;
  const uint32_t colour = pack(color.r * a / 255, color.g * a / 255, color.b * a / 255, a);
  const int keep = 255 - int(a);
  for (int y = shown.y; y < shown.y + shown.h; ++y) {
    uint32_t* row = PixelRow(target, y) + shown.x;
    BlendFilledRow(row, shown.w, colour, keep);
    if (!alpha)
      for (int x = 0; x < shown.w; ++x) row[x] &= 0x00FFFFFFu;
  }
  return true;
}

bool TurnedCopy::CopyUpright(SDL_Surface* target, const SDL_Rect& clip, SDL_Texture* texture,
                             const SDL_Rect& src, int x, int y, SDL_BlendMode blend, SDL_Color color) {
  if (!target || !texture || SDL_MUSTLOCK(target) || src.w <= 0 || src.h <= 0) return false;
  Uint32 format = 0;
  int access = 0, width = 0, height = 0;
  if (SDL_QueryTexture(texture, &format, &access, &width, &height) != 0 ||
      access != SDL_TEXTUREACCESS_STREAMING || format != SDL_PIXELFORMAT_ARGB8888)
    return false;
  if ((blend != SDL_BLENDMODE_NONE && blend != SDL_BLENDMODE_BLEND) || !ScreenFormat(*target)) return false;
  const bool modulated = color.r != 255 || color.g != 255 || color.b != 255 || color.a != 255;
  if (modulated && blend != SDL_BLENDMODE_BLEND) return false;
  // Unblended into RGB888, SDL clears the byte that held the alpha.
  const bool keepAlpha = target->format->format == SDL_PIXELFORMAT_ARGB8888;
  if (src.x < 0 || src.y < 0 || src.x + src.w > width || src.y + src.h > height) return false;
  // Clipped as SDL's blit clips: what is cut off the copy's sides is cut off the part of the texture too.
  const SDL_Rect whole{0, 0, target->w, target->h}, to{x, y, src.w, src.h};
  SDL_Rect allowed, shown;
  if (!SDL_IntersectRect(&whole, &clip, &allowed) || !SDL_IntersectRect(&to, &allowed, &shown)) return true;
  const SDL_Rect part{src.x + shown.x - x, src.y + shown.y - y, shown.w, shown.h};
  const Layout layout(*target->format);
  // The software renderer's lock hands out the very texels it blits from.
  void* texels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, &part, &texels, &pitch) != 0) return false;
  for (int row = 0; row < part.h; ++row) {
    const auto* in =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(texels) + std::ptrdiff_t(row) * pitch);
    uint32_t* out = PixelRow(target, shown.y + row) + shown.x;
    if (modulated)
      BlendModulatedRow(in, out, part.w, color, layout);
    else if (blend == SDL_BLENDMODE_BLEND)
      BlendPlainRow<false>(in, out, part.w);
    else if (keepAlpha)
      std::memcpy(out, in, std::size_t(part.w) * 4);
    else
      for (int i = 0; i < part.w; ++i) out[i] = in[i] & 0x00FFFFFFu;
  }
  SDL_UnlockTexture(texture);
  return true;
}

namespace {
// out[x] += in[x / 2] for x below `width`, each colour byte saturating; the target's fourth byte is kept.
void AddDoubledRow(const uint32_t* in, uint32_t* out, int width) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i colourBytes = _mm_set1_epi32(0x00FFFFFF);
  for (; x + 4 <= width; x += 4) {
    if ((in[x / 2] | in[x / 2 + 1]) == 0) continue;  // the gaps between rays
    __m128i pair = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + x / 2));
    pair = _mm_and_si128(_mm_unpacklo_epi32(pair, pair), colourBytes);
    auto* at = reinterpret_cast<__m128i*>(out + x);
    _mm_storeu_si128(at, _mm_adds_epu8(_mm_loadu_si128(at), pair));
  }
#endif
  for (; x < width; ++x) {
    const uint32_t s = in[x / 2];
    if (s == 0) continue;
    uint32_t d = out[x];
    for (int shift = 0; shift < 24; shift += 8) {
      const uint32_t sum = std::min(((d >> shift) & 0xFF) + ((s >> shift) & 0xFF), 255u);
      d = (d & ~(0xFFu << shift)) | (sum << shift);
    }
    out[x] = d;
  }
}

#if defined(TURNED_COPY_AVX2)
// Eight pixels of the row from four of half resolution where the processor has AVX2, with the arithmetic
// of four at a time; returns how many it blended.
__attribute__((target("avx2"))) int BlendDoubledEight(const uint32_t* in, uint32_t* out, int width) {
  const __m256i doubled = _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3);
  int x = 0;
  for (; x + 8 <= width; x += 8) {
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x / 2));
    if (_mm_testz_si128(four, four)) continue;  // nothing there
    auto* at = reinterpret_cast<__m256i*>(out + x);
    _mm256_storeu_si256(
        at, BlendPremultipliedEight(_mm256_permutevar8x32_epi32(_mm256_castsi128_si256(four), doubled),
                                    _mm256_loadu_si256(at)));
  }
  return x;
}
#endif

// out[x] = in[x / 2] blended over out[x] for x below `width`: in is premultiplied, so each channel is
// in + out x (255 - in's alpha) / 255, the screen's fourth byte too (as the blend above).
void BlendDoubledRow(const uint32_t* in, uint32_t* out, int width) {
  int x = 0;
#if defined(TURNED_COPY_AVX2)
  if (HasAvx2()) x = BlendDoubledEight(in, out, width);
#endif
#if defined(__SSE2__)
  for (; x + 4 <= width; x += 4) {
    const uint32_t a = in[x / 2], b = in[x / 2 + 1];
    if ((a | b) == 0) continue;  // nothing there
    __m128i pair = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + x / 2));
    pair = _mm_unpacklo_epi32(pair, pair);
    auto* at = reinterpret_cast<__m128i*>(out + x);
    if ((a & b) >> 24 == 0xFF) {  // both opaque: they are the result
      _mm_storeu_si128(at, pair);
      continue;
    }
    _mm_storeu_si128(at, BlendPremultiplied(pair, _mm_loadu_si128(at)));
  }
#endif
  for (; x < width; ++x) {
    const uint32_t s = in[x / 2];
    if (s == 0) continue;
    const uint32_t keep = 255 - (s >> 24), d = out[x];
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8)
      result |= (((s >> shift) & 0xFF) + keep * ((d >> shift) & 0xFF) / 255) << shift;
    out[x] = result;
  }
}

}  // namespace

bool TurnedCopy::DrawPremultipliedHalved(SDL_Surface* target, const SDL_Rect& viewport,
                                         const TurnedPicture& source, const SDL_FPoint corners[4],
                                         const SDL_FPoint uv[4], SDL_Color color, SDL_BlendMode blend,
                                         SDL_Surface* scratch) {
  if ((blend != SDL_BLENDMODE_ADD && blend != SDL_BLENDMODE_BLEND) || !target || !scratch ||
      source.texels.empty() || target->format->BytesPerPixel != 4 || !ScreenFormat(*target) ||
      scratch->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(target) || SDL_MUSTLOCK(scratch))
    return false;
  // Blocks of the target's own grid of two, so that the same pixels pair up whatever the viewport.
  if (viewport.x < 0 || viewport.y < 0 || viewport.x % 2 != 0 || viewport.y % 2 != 0) return false;
  const int width = std::min(viewport.w, target->w - viewport.x),
            height = std::min(viewport.h, target->h - viewport.y);
  if (width <= 0 || height <= 0) return true;
  const int halfWidth = (width + 1) / 2, halfHeight = (height + 1) / 2;
  if (scratch->w < halfWidth || scratch->h < halfHeight) return false;
  SDL_FPoint half[4];
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (int i = 0; i < 4; ++i) {
    half[i] = {corners[i].x / 2, corners[i].y / 2};
    minX = std::min(minX, corners[i].x);
    maxX = std::max(maxX, corners[i].x);
    minY = std::min(minY, corners[i].y);
    maxY = std::max(maxY, corners[i].y);
  }
  // Only the part the quad reaches is cleared, drawn into and combined.
  const int left = std::clamp(int(std::floor(minX / 2)), 0, halfWidth);
  const int right = std::clamp(int(std::ceil(maxX / 2)), 0, halfWidth);
  const int top = std::clamp(int(std::floor(minY / 2)), 0, halfHeight);
  const int bottom = std::clamp(int(std::ceil(maxY / 2)), 0, halfHeight);
  if (left >= right || top >= bottom) return true;
  const int columns = std::min(2 * right, width) - 2 * left;
  // A small quad's pixels on the screen are asked for now, to arrive while it is drawn at half size (a
  // large one's would push each other out of the caches before they are combined).
  constexpr int kPrefetchedHalf = 16384;  // 128 KB of the screen
  const bool small = columns * (bottom - top) <= kPrefetchedHalf;
  if (small)
    for (int row = 2 * top; row < std::min(2 * bottom, height); ++row)
      PrefetchPixels(PixelRow(target, viewport.y + row) + viewport.x + 2 * left, columns);
  for (int y = top; y < bottom; ++y)
    std::memset(PixelRow(scratch, y) + left, 0, std::size_t(right - left) * 4);
  // Blended onto nothing, a sample is the premultiplied texel with its alpha; added, its colour. A picture
  // at its own size there, upright on whole samples (a copy of a spark's samples), is copied row by row.
  const SDL_Rect halfViewport{0, 0, halfWidth, halfHeight};
  constexpr float kFar = 1 << 24;
  const bool asItLies =
      std::abs(half[1].x) < kFar && std::abs(half[1].y) < kFar && half[1].x == std::floor(half[1].x) &&
      half[1].y == std::floor(half[1].y) && half[0].x == half[1].x && half[2].y == half[1].y &&
      half[3].x == half[2].x && half[3].y == half[0].y && half[2].x - half[1].x == float(source.width) &&
      half[0].y - half[1].y == float(source.height) && uv[1].x == 0 && uv[1].y == 0 && uv[0].x == 0 &&
      uv[0].y == 1 && uv[2].x == 1 && uv[2].y == 0 && uv[3].x == 1 && uv[3].y == 1;
  if (asItLies ? !DrawPremultipliedUpright(scratch, halfViewport, source, int(half[1].x), int(half[1].y),
                                           color, blend)
               : !DrawPremultipliedQuad(scratch, halfViewport, source, half, uv, color, blend, 8, true))
    return false;
  for (int y = top; y < bottom; ++y) {
    // A large one's rows are asked for a pair ahead: rows on pages of their own are beyond the reach of
    // the processor's own prefetching, and each waited on memory.
    if (!small)
      for (int row = 2 * y + 2; row < std::min(2 * y + 4, height); ++row)
        PrefetchPixels(PixelRow(target, viewport.y + row) + viewport.x + 2 * left, columns);
    for (int row = 2 * y; row < std::min(2 * y + 2, height); ++row) {
      const uint32_t* in = PixelRow(scratch, y) + left;
      uint32_t* out = PixelRow(target, viewport.y + row) + viewport.x + 2 * left;
      if (blend == SDL_BLENDMODE_ADD)
        AddDoubledRow(in, out, columns);
      else
        BlendDoubledRow(in, out, columns);
    }
  }
  return true;
}

std::shared_ptr<TurnedPicture> TurnedCopy::Premultiply(const SDL_Surface* source, int halvings) {
  if (!source || !source->pixels || SDL_MUSTLOCK(source) || source->format->format != SDL_PIXELFORMAT_RGBA32)
    return nullptr;
  // Rows a whole number of 4 KB apart would all fall on the same few cache sets, and a picture turned
  // near upright reads down its columns.
  auto pitchFor = [](int width) { return width % 1024 == 0 ? width + 16 : width; };
  auto out = std::make_shared<TurnedPicture>();
  out->width = source->w;
  out->height = source->h;
  out->pitch = pitchFor(source->w);
  out->texels.resize(std::size_t(out->pitch) * std::size_t(source->h));
  for (int y = 0; y < source->h; ++y) {
    const auto* in = static_cast<const uint8_t*>(source->pixels) + std::ptrdiff_t(y) * source->pitch;
    uint32_t* row = out->texels.data() + std::ptrdiff_t(y) * out->pitch;
    int x = 0;
#if defined(__SSE2__)
    // Four at a time, the same arithmetic: it is made while a scene loads, in a frame's spare time.
    const __m128i zero = _mm_setzero_si128(), alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    for (; x + 4 <= source->w; x += 4, in += 16) {
      const __m128i texels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
      __m128i c[2] = {_mm_unpacklo_epi8(texels, zero), _mm_unpackhi_epi8(texels, zero)};
      for (__m128i& k : c) {
        const __m128i times = Div255(_mm_mullo_epi16(k, Broadcast3(k)));
        k = SwapRedBlue(_mm_or_si128(_mm_andnot_si128(alphaLanes, times), _mm_and_si128(alphaLanes, k)));
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(c[0], c[1]));
    }
#endif
    for (; x < source->w; ++x, in += 4) {
      const uint32_t a = in[3];
      row[x] = (a << 24) | (Modulate(in[0], a) << 16) | (Modulate(in[1], a) << 8) | Modulate(in[2], a);
    }
  }
  // Halved after premultiplying, so that see-through texels lend no colour to their neighbours.
  for (; out->halvings < halvings && out->width > 1 && out->height > 1; ++out->halvings) {
    TurnedPicture half;
    half.width = out->width / 2;
    half.height = out->height / 2;
    half.pitch = pitchFor(half.width);
    half.texels.resize(std::size_t(half.pitch) * std::size_t(half.height));
    for (int y = 0; y < half.height; ++y) {
      const uint32_t* r0 = out->texels.data() + std::ptrdiff_t(2 * y) * out->pitch;
      const uint32_t* r1 = r0 + out->pitch;
      uint32_t* row = half.texels.data() + std::ptrdiff_t(y) * half.pitch;
      PixelRows::Halve(r0, r1, row, half.width);
    }
    half.halvings = out->halvings;
    *out = std::move(half);
  }
  return out;
}

}  // namespace engine
