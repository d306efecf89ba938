#pragma once
// The backend textures of the engine's textures, uploaded from their decoded pixels on first use and
// kept while the texture lives. Belongs to one SDL renderer: Clear it before that renderer goes.
// Besides the picture itself it can make smaller copies, each half the size of the one before, for
// renderers that filter in software: a picture drawn at half its size or less is then copied from the
// copy nearest its size instead of being filtered down every frame (and the full size is never uploaded
// if it is never drawn). The decoded pixels of a picture that has a file go once its uploads are made and
// stay unchanged for a while (or at once when prepared ahead): a later upload decodes them again.
// For the same renderers it keeps stretched (and mirrored) copies of pictures shown at one size other than
// their own, or mirrored, frame after frame, so that they are filtered and turned once rather than on
// every copy.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Sprite.h"
#include "engine/render/TurnedCopy.h"

namespace engine {

class TextureCache {
 public:
  static constexpr int kLevels = 4;  // the picture and three smaller copies

  TextureCache() = default;
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  /// Gives a texture of a file its pixels when they are not decoded; false when they cannot be.
  using Decoder = std::function<bool(Texture&)>;

  void SetRenderer(SDL_Renderer* renderer);
  void SetDecoder(Decoder decoder) { decoder_ = std::move(decoder); }
  /// The uploaded texture, or its copy of `level` halvings (clamped while both sides stay 1 pixel or more);
  /// null for an empty texture or one without pixels.
  SDL_Texture* Get(const std::shared_ptr<Texture>& texture, int level = 0);
  /// Whether Get can give a texture for it (without uploading anything).
  static bool Drawable(const Texture& texture) {
    return (texture.Surface() || !texture.file.empty()) && !texture.IsEmpty();
  }
  /// Whether the upload of that level was made (or tried) already.
  bool Has(const std::shared_ptr<Texture>& texture, int level) const;
  /// Asks for a level to be made soon, in the time a frame has to spare.
  using Later = std::function<void(const std::shared_ptr<Texture>&, int level)>;
  /// With one, a level asked for when the decoded pixels are gone but another level is uploaded is asked
  /// for later, and the nearest uploaded level stands in until it is made; without, it decodes at once.
  void SetLater(Later later) { later_ = std::move(later); }
  /// The level whose size is nearest above a picture shown `scale` times its size (0 at half size or more,
  /// and for small pictures).
  static int LevelFor(const Texture& texture, float scale);
  /// How many times the premultiplied copy of a picture drawn turned at `scale` is halved: a soft picture
  /// (added at half the screen's resolution) while each of its texels covers at most four pixels and it
  /// keeps 512 texels across (it looks the same, and a light across the whole screen reads a quarter of
  /// the memory or less), or while a texel covers at most two (one pixel at half resolution: a glow shown
  /// small reads the mean of its texels rather than skipping most of them); others never.
  static int TurnedHalvingsFor(const Texture& texture, float scale);
  /// A copy of `src` of `from` (one of the texture's uploads, as Get gave it) stretched to `width` x
  /// `height` by the renderer's own filter and mirrored as `flip` (SDL_RendererFlip) says, to be copied
  /// at its size, unmirrored, as SDL would have copied `from` scaled and mirrored: the same pixels. Made
  /// when it is asked for again within a few frames (kAskedAgainWithin), and kept while it is asked for;
  /// null before, and when it cannot be made.
  SDL_Texture* Stretched(const std::shared_ptr<Texture>& texture, SDL_Texture* from, const SDL_Rect& src,
                         int width, int height, int flip, long frame);
  /// The stretched copies kept now.
  std::size_t StretchedCount() const;

  /// Frees the uploads of textures that are gone, the decoded pixels of files uploaded before the last
  /// Prune and not since, and the stretched copies not asked for since the last Prune; `frame` is the
  /// frame it is called in.
  void Prune(long frame);
  void Clear();
  std::size_t Size() const { return entries_.size(); }

 private:
  struct Stretch {
    SDL_Texture* from = nullptr;
    SDL_Rect src{};
    int width = 0, height = 0;
    int flip = 0;
    SDL_Texture* copy = nullptr;  // null while it has been asked for in one frame only
    long lastFrame = 0;
  };
  struct Entry {
    std::weak_ptr<Texture> owner;  // tells a texture apart from a later one at the same address
    std::array<SDL_Texture*, kLevels> levels{};
    std::array<bool, kLevels> tried{};
    bool uploadedSincePrune = false;
    std::vector<Stretch> stretches;
  };
  // A few sizes of each picture (on a lane, in the queue, held), each also a pixel wider or taller as it
  // moves between pixels, and a bound on all of them together. Fewer, and the sizes of one picture on
  // screen at once pushed each other out to be made again, about once a frame in a play.
  static constexpr std::size_t kStretchesPerPicture = 8;
  static constexpr std::size_t kStretchedBytes = std::size_t(16) << 20;
  // A unit moving between pixels is a pixel wider every other frame or so: each of its two sizes comes
  // back within a few frames, often not in the very next one. A picture growing as it pops in does not.
  static constexpr long kAskedAgainWithin = 4;
  SDL_Texture* Upload(SDL_Surface* surface);
  /// `texels`, when given, are the decoded picture `from` was uploaded from at its size: our own filler
  /// stretches them, without a drawing target; else SDL does.
  SDL_Texture* StretchNow(SDL_Texture* from, const SDL_Surface* texels, const SDL_Rect& src, int width,
                          int height, int flip);
  SDL_Texture* Mirrored(SDL_Texture* stretched, Uint32 format, int width, int height, int flip);
  void FreeStretch(Stretch& stretch);
  SDL_Texture* UploadSwapped(SDL_Surface* surface);
  /// A texture to fill with SDL_UpdateTexture: on the software renderer a streaming one, whose texels
  /// our own copies read (TurnedCopy::CopyUpright).
  SDL_Texture* MakeTexture(Uint32 format, int width, int height);
  void DropHalved();
  void Free(Entry& entry);
  static int ClampLevel(const Texture& texture, int level);

  SDL_Renderer* renderer_ = nullptr;
  bool software_ = false;
  Decoder decoder_;
  Later later_;
  std::unordered_map<const Texture*, Entry> entries_;
  std::vector<uint32_t> band_;  // rows on their way to a texture
  TurnedCopy::Scratch stretch_;
  std::size_t stretchedBytes_ = 0;
  long lastPruneFrame_ = 0;
  struct Halved {
    std::weak_ptr<Texture> owner;
    int level = 0;
    SDL_Surface* surface = nullptr;
  } halved_;  // the last smaller copy made, which the next level of the same picture starts from
};

}  // namespace engine
