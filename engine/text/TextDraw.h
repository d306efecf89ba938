#pragma once
// Draws laid-out text into one SDL renderer, keeping a texture per glyph and size. Textures
// belong to that renderer: destroy the TextDraw before the renderer. Where the pixels drawn into are
// known (a software renderer's screen), upright glyphs are copied straight into them by TurnedCopy, from a
// premultiplied copy made at their first such drawing: tinted or faded, SDL's blitter takes several
// nanoseconds a pixel for each.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/text/FontLibrary.h"
#include "engine/text/TextLayout.h"

namespace engine {

struct TurnedPicture;

class TextDraw {
 public:
  struct Params {
    SDL_Color color{255, 255, 255, 255};
    float scale = 1;         // uniform, about the pivot
    float rotation = 0;      // degrees counter-clockwise on screen, about the pivot
    SDL_FPoint pivot{0, 0};  // in layout pixels from the rectangle's top-left
  };

  TextDraw(FontLibrary& fonts, SDL_Renderer* renderer);
  ~TextDraw();
  TextDraw(const TextDraw&) = delete;
  TextDraw& operator=(const TextDraw&) = delete;

  /// Draws the text with its rectangle's top-left at (x, y) in renderer pixels. Unscaled,
  /// unrotated glyphs land on whole pixels so they stay sharp.
  void Draw(const TextLayout::Result& text, float x, float y, const Params& params);
  /// White, unscaled, unrotated.
  void Draw(const TextLayout::Result& text, float x, float y);

  /// The pixels the renderer draws into now, on a software renderer; null when unknown (a target
  /// texture). The caller keeps them alive while set.
  void SetTargetPixels(SDL_Surface* pixels) { targetPixels_ = pixels; }

  /// Frees every glyph texture (they come back on the next draw).
  void Clear();

  SDL_Renderer* Renderer() const { return renderer_; }

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    const SDL_Surface* pixels = nullptr;                 // the font library's rendering, which it keeps
    std::shared_ptr<const TurnedPicture> premultiplied;  // made for the first copy into known pixels
    float width = 0;
    float height = 0;
    float originX = 0;
    float originY = 0;
  };
  Entry& Lookup(char32_t codePoint, int pixelSize);

  FontLibrary& fonts_;
  SDL_Renderer* renderer_;
  SDL_Surface* targetPixels_ = nullptr;
  std::unordered_map<uint64_t, Entry> textures_;
};

}  // namespace engine
