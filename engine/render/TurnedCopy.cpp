#include "engine/render/TurnedCopy.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

// Where each channel sits in a 32-bit pixel; a format without alpha has `alpha` false.
struct Layout {
  int r, g, b, a;
  bool alpha;
  explicit Layout(const SDL_PixelFormat& f)
      : r(f.Rshift), g(f.Gshift), b(f.Bshift), a(f.Ashift), alpha(f.Amask != 0) {}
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
__m128i SwapRedBlue(__m128i x) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
}

int DrawSpanFour(const Span& s, const Source& src, SDL_Color mod, SDL_BlendMode blend) {
  const int64_t lastU = s.u + int64_t(s.count - 1) * src.du, lastV = s.v + int64_t(s.count - 1) * src.dv;
  const int64_t endU = int64_t(src.maxU + 1) << 16, endV = int64_t(src.maxV + 1) << 16;
  if (std::min<int64_t>(s.u, lastU) < 0 || std::max<int64_t>(s.u, lastU) >= endU ||
      std::min<int64_t>(s.v, lastV) < 0 || std::max<int64_t>(s.v, lastV) >= endV)
    return 0;
  const __m128i zero = _mm_setzero_si128();
  const __m128i tint = _mm_set_epi16(255, mod.r, mod.g, mod.b, 255, mod.r, mod.g, mod.b);  // lanes B, G, R, A
  const __m128i alphaMod = _mm_set1_epi16(mod.a);
  const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  const bool add = blend == SDL_BLENDMODE_ADD, tinted = mod.r != 255 || mod.g != 255 || mod.b != 255;
  int32_t u = s.u, v = s.v;
  int i = 0;
  for (; i + 4 <= s.count; i += 4) {
    const uint32_t t0 = src.At(u, v), t1 = src.At(u + src.du, v + src.dv),
                   t2 = src.At(u + 2 * src.du, v + 2 * src.dv), t3 = src.At(u + 3 * src.du, v + 3 * src.dv);
    u += 4 * src.du;
    v += 4 * src.dv;
    if (((t0 | t1 | t2 | t3) >> 24) == 0) continue;  // all four transparent: the glow's dark corners
    const __m128i texels = _mm_set_epi32(int(t3), int(t2), int(t1), int(t0));
    __m128i c[2] = {SwapRedBlue(_mm_unpacklo_epi8(texels, zero)),
                    SwapRedBlue(_mm_unpackhi_epi8(texels, zero))};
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

bool Near(float a, float b) { return std::abs(a - b) <= 0.5f; }

}  // namespace

bool TurnedCopy::Draw(SDL_Surface* target, const SDL_Rect& viewport, const SDL_Surface* source,
                      const SDL_FPoint c[4], const SDL_FPoint uv[4], SDL_Color color, SDL_BlendMode blend) {
  if (!target || !source || !source->pixels || SDL_MUSTLOCK(source)) return false;
  if (target->format->BytesPerPixel != 4 || source->format->BytesPerPixel != 4) return false;
  if (blend != SDL_BLENDMODE_BLEND && blend != SDL_BLENDMODE_ADD && blend != SDL_BLENDMODE_NONE) return false;
  // Corners 0 (s 0, t 0), 1 (0, 1), 2 (1, 1), 3 (1, 0): a point is c0 + s (c3 - c0) + t (c1 - c0).
  if (!Near(c[0].x + c[2].x, c[1].x + c[3].x) || !Near(c[0].y + c[2].y, c[1].y + c[3].y)) return false;
  const float tw = float(source->w), th = float(source->h);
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
  const Layout in(*source->format), to(*target->format);
  const bool four = source->format->format == SDL_PIXELFORMAT_RGBA32 &&
                    (target->format->format == SDL_PIXELFORMAT_ARGB8888 ||
                     target->format->format == SDL_PIXELFORMAT_RGB888) &&
                    blend != SDL_BLENDMODE_NONE;
  const Source src{static_cast<const uint8_t*>(source->pixels),
                   source->pitch,
                   source->w - 1,
                   source->h - 1,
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
  constexpr int kTileRows = 16, kTileWidth = 256;
  struct Row {
    int x0, x1;
    int32_t u, v;
    uint32_t* out;
  };
  Row rows[kTileRows];
  for (int band = y0; band < y1; band += kTileRows) {
    const int n = std::min(kTileRows, y1 - band);
    int bandX0 = right, bandX1 = left;
    for (int k = 0; k < n; ++k) {
      const int y = band + k;
      const double yc = y + 0.5;
      double lo = left + 0.5, hi = right + 0.5;  // the row's pixel centres lo <= x < hi
      clip(sx, sy * yc + s0, lo, hi);
      clip(tx, ty * yc + t0, lo, hi);
      Row& row = rows[k];
      row.x0 = std::max(left, int(std::ceil(lo - 0.5)));
      row.x1 = std::min(right, int(std::ceil(hi - 0.5)));
      if (row.x0 >= row.x1) continue;
      bandX0 = std::min(bandX0, row.x0);
      bandX1 = std::max(bandX1, row.x1);
      const double xc = row.x0 + 0.5;
      row.u = int32_t(std::floor((ux * xc + uy * yc + uc) * 65536));
      row.v = int32_t(std::floor((vx * xc + vy * yc + vc) * 65536));
      row.out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) +
                                            std::ptrdiff_t(viewport.y + y) * target->pitch) +
                viewport.x;
    }
    for (int tile = bandX0; tile < bandX1; tile += kTileWidth) {
      for (int k = 0; k < n; ++k) {
        const Row& row = rows[k];
        const int x0 = std::max(row.x0, tile), x1 = std::min(row.x1, tile + kTileWidth);
        if (x0 >= x1) continue;
        const int skip = x0 - row.x0;
        Span span{row.u + skip * src.du, row.v + skip * src.dv, row.out + x0, x1 - x0};
#if defined(__SSE2__)
        if (four) {
          const int done = DrawSpanFour(span, src, color, blend);
          span = {span.u + done * src.du, span.v + done * src.dv, span.out + done, span.count - done};
        }
#endif
        DrawSpan(span, src, in, to, color, blend);
      }
    }
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  return true;
}

}  // namespace engine
