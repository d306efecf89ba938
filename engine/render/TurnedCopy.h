#pragma once
// Copies a turned (not upright) textured quad straight into the pixels of a software drawing target.
// SDL's software triangle filler costs about 25 ns a pixel; a turned quad across the whole screen (the
// fever light) then takes several normal frames. This walks the quad's rows with fixed-point texture
// steps at a nanosecond or two a pixel, with the filler's own look: the nearest texel at each pixel's
// centre, modulated by the colour, then blended or added with the arithmetic of SDL's software blitters.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

/// A picture made ready for DrawPremultiplied: ARGB8888 texels (the software screen's byte order), each
/// colour times its alpha, `pitch` texels from one row to the next.
struct TurnedPicture : std::enable_shared_from_this<TurnedPicture> {
  int width = 0, height = 0, pitch = 0;
  int halvings = 0;   // how many times halved from the picture
  bool soft = false;  // a glow or a light: may be added at half the screen's resolution
  std::vector<uint32_t> texels{};
};

class TurnedCopy {
 public:
  /// Draws the quad whose corners go around as bottom-left, top-left, top-right, bottom-right of the
  /// picture, in pixels from `viewport`'s top-left corner and clipped to it, sampling `source` at the
  /// texture coordinates `uv` (0..1 across it). The quad must be a parallelogram (any affine image of a
  /// rectangle) and the blend BLEND, ADD or NONE; both surfaces 32 bits a pixel. False, having drawn
  /// nothing, when it cannot draw that.
  static bool Draw(SDL_Surface* target, const SDL_Rect& viewport, const SDL_Surface* source,
                   const SDL_FPoint corners[4], const SDL_FPoint uv[4], SDL_Color color, SDL_BlendMode blend);
  /// The same from a picture made by Premultiply, blended or added: a large light then costs little more
  /// than a load and a saturating add a pixel. Within a level or two of Draw from the picture itself.
  /// `widest` is the most pixels drawn at once: 8 where the processor can, else 4; tests ask for fewer.
  static bool DrawPremultiplied(SDL_Surface* target, const SDL_Rect& viewport, const TurnedPicture& source,
                                const SDL_FPoint corners[4], const SDL_FPoint uv[4], SDL_Color color,
                                SDL_BlendMode blend, int widest = 8);
  /// The same for the whole picture upright at its own size, its top-left corner at pixel (`x`, `y`) from
  /// `viewport`'s: the bytes DrawPremultiplied gives for that quad, without its walk of the quad's rows (a
  /// glyph's rows cost more there than their pixels).
  static bool DrawPremultipliedUpright(SDL_Surface* target, const SDL_Rect& viewport,
                                       const TurnedPicture& source, int x, int y, SDL_Color color,
                                       SDL_BlendMode blend, int widest = 8);
  /// DrawPremultiplied adding or blending, at half the screen's resolution: the quad is drawn into
  /// `scratch` (ARGB8888, at least half the viewport's size in each direction, rounded up), whose pixels
  /// are then each added to (or blended over) a block of 2 x 2 on the target. A quarter of the samples,
  /// for soft pictures over much of the screen. The viewport must start at even pixels of the target.
  /// False, having drawn nothing, when it cannot draw that.
  static bool DrawPremultipliedHalved(SDL_Surface* target, const SDL_Rect& viewport,
                                      const TurnedPicture& source, const SDL_FPoint corners[4],
                                      const SDL_FPoint uv[4], SDL_Color color, SDL_BlendMode blend,
                                      SDL_Surface* scratch);
  /// The texels DrawPremultiplied samples from `source` for the quad `corners` at `uv`, unmodulated, as a
  /// picture of `width` x `height` whose pixels the corners are given in (transparent where the quad does
  /// not reach): drawn at its own size there, tinted or faded by a colour, it gives the bytes that quad
  /// gives. Null for a quad that cannot be drawn so.
  static std::shared_ptr<TurnedPicture> Sampled(const TurnedPicture& source, const SDL_FPoint corners[4],
                                                const SDL_FPoint uv[4], int width, int height);
  /// What DrawStretched works in, kept between copies.
  struct Scratch {
    struct Tap {
      int index, weight;  // the first of two neighbouring texels, and the second's weight in 128ths
    };
    std::vector<Tap> across, down;
    std::vector<uint16_t> between;  // a row of the picture between two of its rows, unshifted
    std::vector<uint32_t> row;
  };
  /// An upright copy of the part `src` of `source` stretched to `dst` (whole pixels of the target) and
  /// mirrored as `flip` (SDL_RendererFlip) says, blended or added: SDL's software renderer's linear stretch
  /// of a texture in the target's layout, texel for texel, then blended with its blitters' arithmetic. A
  /// copy past the target's sides shows the part inside the target and `clip`; false, having drawn
  /// nothing, for one inside the target that `clip` cuts (SDL moves its samples to the part left).
  static bool DrawStretched(SDL_Surface* target, const SDL_Rect& clip, const SDL_Surface* source,
                            const SDL_Rect& src, const SDL_Rect& dst, int flip, SDL_Color color,
                            SDL_BlendMode blend, Scratch& scratch);
  /// A rectangle (whole pixels of the target) filled with a flat colour, unblended or blended, as SDL's
  /// software renderer fills it, clipped to the target and `clip`; its fill goes through the cache (SDL's
  /// streams past it) and its blend eight pixels at a time. False, having drawn nothing, for another blend
  /// or target.
  static bool Fill(SDL_Surface* target, const SDL_Rect& clip, const SDL_Rect& rect, SDL_Color color,
                   SDL_BlendMode blend);
  /// The part `src` of `texture` copied at its own size to (`x`, `y`) of the target, unmirrored, as SDL's
  /// software renderer copies it: unblended, or blended and tinted and faded by `color`; its own copy of the
  /// pixels goes through the cache (SDL's streams past it, and what is blended over it next comes back from
  /// memory), its blend eight pixels at a time. The texture must be a streaming ARGB8888 one of the
  /// software renderer; the copy is clipped to the target and `clip`. False, having drawn nothing, for
  /// another texture, target or blend.
  static bool CopyUpright(SDL_Surface* target, const SDL_Rect& clip, SDL_Texture* texture,
                          const SDL_Rect& src, int x, int y, SDL_BlendMode blend,
                          SDL_Color color = {255, 255, 255, 255});
  /// The part `src` of an RGBA32 picture stretched to `width` x `height` by SDL's software renderer's
  /// linear filter and mirrored as `flip` says, into `out` (`width` texels a row) in the screen's layout
  /// (ARGB8888): the texels SDL makes of a texture of it copied scaled into a target texture. False, having
  /// written nothing, for another format or a part outside the picture.
  static bool Stretch(const SDL_Surface* source, const SDL_Rect& src, int width, int height, int flip,
                      uint32_t* out, Scratch& scratch);
  /// The copy of an RGBA32 picture for DrawPremultiplied, halved `halvings` times (each texel the mean
  /// of four); null for another format.
  static std::shared_ptr<TurnedPicture> Premultiply(const SDL_Surface* source, int halvings = 0);
};

}  // namespace engine
