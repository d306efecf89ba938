#pragma once
// Collects textured quads that share a texture and a blend mode, and draws them with one
// SDL_RenderGeometry call when either changes or when asked.
// SDL's software triangle filler (2.26) overflows, reading outside the texture, once a triangle's pixel
// area times the texture's size passes about 2^29; on the software renderer large quads are therefore cut
// into a grid of smaller ones, which draws the same picture. That filler also costs about 25 ns a pixel,
// against 2 to 9 for SDL's blitter, so on the software renderer quads that are upright rectangles (mirrored
// or not) are copied as rectangles instead, in their place in the drawing order, and turned quads (and
// scaled soft ones) whose decoded picture is at hand are copied by TurnedCopy straight into the target's
// pixels when those are known (the screen of an offscreen image or a software window). A sharp picture
// copied at another size than its own, or mirrored, is copied from a stretched and mirrored copy when the
// caller keeps one, rather than filtered and turned again on every copy, and while none is kept (its size
// changing from frame to frame) by TurnedCopy with SDL's own steps; the opaque inside of a picture with
// soft edges, shown at its own size, is copied without blending (SDL blends an opaque texel to itself, at
// about 1 ns a pixel). Into known pixels, copies at their own size (tinted or faded ones when blended) are
// made by TurnedCopy::CopyUpright from the texture's own texels, and flat rectangles by TurnedCopy::Fill:
// SDL's plain copy and fill stream past the cache, so that what is blended over a background next waits on
// memory, and its blends go a pixel at a time.
#include <SDL.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/render/TurnedCopy.h"

namespace engine {

class GeometryBatch {
 public:
  /// What the caller knows of the picture being drawn besides its texture.
  class Picture {
   public:
    /// A copy of part of the texture stretched by the renderer's own filter and mirrored as `flip`
    /// (SDL_RendererFlip) says, or null.
    virtual SDL_Texture* Stretched(const SDL_Rect& src, int width, int height, int flip) = 0;
    /// Texels of the texture that are all fully opaque; empty when none are known.
    virtual SDL_Rect OpaqueArea() const = 0;
    /// The decoded picture the texture was uploaded from, at its size, for our filler to stretch; null
    /// when it is not at hand (the caller may then keep it for later frames).
    virtual const SDL_Surface* Texels() = 0;

   protected:
    ~Picture() = default;
  };

  void SetRenderer(SDL_Renderer* renderer);
  /// The pixels of what the renderer draws into now, on a software renderer; null when unknown (a target
  /// texture). The caller keeps them alive while set.
  void SetTargetPixels(SDL_Surface* pixels) { targetPixels_ = software_ ? pixels : nullptr; }
  /// A quad with its corners in order around it (any direction); texture null draws flat colour.
  /// `pixels`, when given, are the decoded picture `texture` was uploaded from, at the same size, and
  /// `premultiplied` a copy made by TurnedCopy::Premultiply; `soft`, that the picture may be sampled at the
  /// nearest texel when shown at another size. True for a turned quad, or a scaled soft one, blended or
  /// added, into known pixels: our own filler copies it, fastest from a premultiplied copy. `picture`
  /// gives stretched and mirrored copies of `texture` for an upright sharp quad of another size or
  /// mirrored, and the part of it a copy at its own size, blended at full opacity, copies without blending.
  bool AddQuad(SDL_Texture* texture, SDL_BlendMode blend, const SDL_FPoint corners[4], const SDL_FPoint uv[4],
               SDL_Color color, const SDL_Surface* pixels = nullptr,
               const TurnedPicture* premultiplied = nullptr, bool soft = false, Picture* picture = nullptr);
  struct Rectangle {
    SDL_FPoint corners[4];  // on whole pixels
    SDL_FRect dst;
    SDL_Rect src;
    int flip;
    bool scaled;  // not shown at its own size
  };
  /// Whether the quad is an upright rectangle (mirrored or not), and where a copy of it lands.
  static bool UprightRectangle(SDL_Texture* texture, const SDL_FPoint corners[4], const SDL_FPoint uv[4],
                               Rectangle& rect);
  void Flush();
  /// A rectangle of flat colour, in its place in the drawing order (whole pixels of the viewport).
  void FillRect(const SDL_FRect& rect, SDL_BlendMode blend, SDL_Color color);
  /// Whether the renderer fills in software (where filtering a picture down costs every frame).
  bool Software() const { return software_; }
  /// Geometry calls, rectangle copies (of which from stretched copies, and with their opaque inside
  /// unblended) and turned copies made since the last reset.
  int Calls() const { return calls_; }
  int Copies() const { return copies_; }
  int StretchedCopies() const { return stretched_; }
  int OpaqueInsides() const { return insides_; }
  int TurnedCopies() const { return turned_; }
  /// Sharp pictures at another size, or mirrored, with no stretched copy kept, that our own filler copied.
  int StretchesFilled() const { return filled_; }
  void ResetCalls() { calls_ = copies_ = stretched_ = insides_ = turned_ = filled_ = 0; }

 private:
  static constexpr double kSoftwareLimit = double(1 << 27);  // pixel area x texture size, with room to spare
  static constexpr int kWorthSplitting = 4096;  // opaque pixels of a copy; fewer are blended with the rest

  SDL_Renderer* renderer_ = nullptr;
  bool software_ = false;
  SDL_Surface* targetPixels_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_BlendMode blend_ = SDL_BLENDMODE_BLEND;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  int calls_ = 0;
  int copies_ = 0;
  int stretched_ = 0;
  int insides_ = 0;
  int turned_ = 0;
  int filled_ = 0;
  struct FreeSurface {
    void operator()(SDL_Surface* surface) const;
  };
  std::unique_ptr<SDL_Surface, FreeSurface> halfScreen_;  // soft lights drawn at half resolution
  TurnedCopy::Scratch stretch_;
  // A soft picture drawn upright at one size and place between pixels frame after frame (the sparks and
  // smoke of an effect) is sampled once into a copy at half resolution, which its draws then copy as it
  // lies: the same bytes, without a texel looked up for every sample.
  struct SoftCopy {
    std::weak_ptr<const TurnedPicture> from;
    std::array<float, 16> place{};  // the quad's corners at half resolution from the copy's corner, its uv
    std::shared_ptr<TurnedPicture> copy;
    long lastUse = 0;
  };
  static constexpr std::size_t kSoftCopies = 32;
  static constexpr int kSoftCopyTexels = 128 * 128;
  std::vector<SoftCopy> softCopies_;
  long softUses_ = 0;

  bool UnitScale() const;
  /// The viewport, and the part of it drawn into (its clip), both in the target's pixels; false when
  /// nothing of it is.
  bool DrawingArea(SDL_Rect& viewport, SDL_Rect& clip) const;
  /// A copy of `src` at its own size to `to` (whole pixels in the viewport) by our own copy into the
  /// target's pixels; false when TurnedCopy::CopyUpright cannot make it, which SDL then does.
  bool CopyUnscaled(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Rect& src, const SDL_FRect& to,
                    SDL_Color color = {255, 255, 255, 255});
  /// A flat rectangle (`to` in the viewport) filled by TurnedCopy::Fill into the target's pixels; false
  /// when it cannot fill it, which SDL then does.
  bool FillOurselves(const SDL_FRect& to, SDL_BlendMode blend, SDL_Color color);
  void CopyRectangle(SDL_Texture* texture, SDL_BlendMode blend, const Rectangle& rect, SDL_Color color);
  /// Copies an unscaled, unmirrored rectangle whose source covers `inside` (opaque texels) in parts: the
  /// inside without blending, the edges around it blended.
  void CopyAroundOpaque(SDL_Texture* texture, const Rectangle& rect, const SDL_Rect& inside);
  /// The half-resolution screen for a viewport of this size; null when it cannot be made.
  SDL_Surface* HalfScreen(int width, int height);
  /// A sharp upright rectangle at another size or mirrored, copied by our filler with SDL's own steps into
  /// the target's pixels; false when TurnedCopy::DrawStretched cannot draw it so, which SDL then copies.
  bool CopyStretched(const Rectangle& rect, SDL_BlendMode blend, SDL_Color color, const SDL_Surface* pixels);
  /// `upright`: the corners are those of an upright rectangle on whole pixels.
  bool CopyTurned(SDL_BlendMode blend, const SDL_FPoint corners[4], const SDL_FPoint uv[4], SDL_Color color,
                  const SDL_Surface* pixels, const TurnedPicture* premultiplied, bool upright = false);
  /// The copy of `picture` sampled as the quad `half` (corners at half resolution) at `uv` samples it,
  /// with its top-left sample at (`x`, `y`), made the first time; null for a picture no shared pointer
  /// holds, or a large quad.
  const TurnedPicture* SoftCopyOf(const TurnedPicture& picture, const SDL_FPoint half[4],
                                  const SDL_FPoint uv[4], int& x, int& y);
};

}  // namespace engine
