/*
 * Finds a font file, opens it at each requested pixel size and caches what drawing and layout ask
 * of it. Glyph and both Metrics calls go through Face, which resolves the file on first need and
 * opens each size at most once. The per-size caches and the image cache share the same clamped
 * sizes. Failures are cached too, so a machine without a usable font gets zero metrics and null
 * glyphs instead of repeated searches.
 */
#include "engine/text/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <array>

namespace engine {

#ifndef __EMSCRIPTEN__
namespace {

// Proportional first: its Latin letters suit the English texts better; kana are full width in both.
constexpr std::array<const char*, 2> kPreferredFamilies = {"VL PGothic", "VL Gothic"};

std::string FileOf(FcPattern* font) {
  FcChar8* file = nullptr;
  // The string belongs to the pattern, so it is copied out before the font set is destroyed.
  if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || file == nullptr) return {};
  return reinterpret_cast<const char*>(file);
}

bool IsScalable(FcPattern* font) {
  FcBool scalable = FcFalse;
  return FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable;
}

bool CoversJapanese(FcPattern* font) {
  FcLangSet* langs = nullptr;
  // Only an exact language match counts; a partial match such as another territory is refused.
  return FcPatternGetLangSet(font, FC_LANG, 0, &langs) == FcResultMatch &&
         FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
}

std::string FindFamily(const char* family) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  // Listed patterns carry just the properties named here, so leaving out the scalable flag would
  // make IsScalable reject every font.
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_SCALABLE, nullptr);
  FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
  std::string best;
  if (fonts != nullptr) {
    for (int i = 0; i < fonts->nfont; ++i) {
      std::string file = FileOf(fonts->fonts[i]);
      // Sorted pick so every machine with the same fonts chooses the same file.
      if (!file.empty() && IsScalable(fonts->fonts[i]) && (best.empty() || file < best)) best = file;
    }
    FcFontSetDestroy(fonts);
  }
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return best;
}

}  // namespace
#endif

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_TEXT_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(ENGINE_TEXT_ASAN)
// fontconfig 2.14 loses a block while parsing its configuration files, and D-Bus (which SDL's desktop
// video drivers start) keeps some at exit; the leak check of a sanitizer build is for our memory. The one
// list for the whole program. Weak, so another module may supply the list instead.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
#endif

FontLibrary::FontLibrary(std::string fontFile) : fontFile_(std::move(fontFile)) {
  ttfReady_ = TTF_Init() == 0;
  // A file given by the caller counts as resolved, which keeps fontconfig out of the matter.
  resolved_ = !fontFile_.empty();
}

FontLibrary::~FontLibrary() {
  images_.clear();
  // Faces must be closed before TTF_Quit shuts the library down.
  for (auto& size : sizes_) {
    if (size && size->face != nullptr) TTF_CloseFont(size->face);
  }
  sizes_.clear();
  if (ttfReady_) TTF_Quit();
}

void FontLibrary::SurfaceDeleter::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }

void FontLibrary::Log(const std::string& line) const {
  if (log_) log_(line);
}

#ifdef __EMSCRIPTEN__
// The browser has no fontconfig: the web build packs VL PGothic beside the assets.
std::string FontLibrary::FindFontFile(const LogCallback&) { return "/fonts/VL-PGothic-Regular.ttf"; }
#else
// Tries the preferred families by name, then walks fontconfig's ranking for Japanese. The first
// scalable font with a file is remembered as a fallback while the search goes on for one that
// covers Japanese.
std::string FontLibrary::FindFontFile(const LogCallback& log) {
  auto say = [&](const std::string& line) {
    if (log) log(line);
  };
  if (!FcInit()) {
    say("FontLibrary: fontconfig could not start; no font");
    return {};
  }
  for (const char* family : kPreferredFamilies) {
    std::string file = FindFamily(family);
    if (!file.empty()) return file;
  }

  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  // Substitution applies the user's configuration and fills in defaults, which fontconfig expects
  // before a sort.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcFontSet* ranked = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
  FcPatternDestroy(pattern);

  std::string japanese;
  std::string any;
  if (ranked != nullptr) {
    // The set is ordered best first, so the loop can stop at the first Japanese face.
    for (int i = 0; i < ranked->nfont && japanese.empty(); ++i) {
      FcPattern* font = ranked->fonts[i];
      if (!IsScalable(font)) continue;
      std::string file = FileOf(font);
      if (file.empty()) continue;
      if (any.empty()) any = file;
      if (CoversJapanese(font)) japanese = file;
    }
    FcFontSetDestroy(ranked);
  }
  if (!japanese.empty()) return japanese;
  if (!any.empty()) {
    say("FontLibrary: no font with Japanese coverage, using " + any);
    return any;
  }
  say("FontLibrary: fontconfig knows no font; text will not be drawn");
  return {};
}
#endif

const std::string& FontLibrary::FontFile() {
  if (!resolved_) {
    // Set before the search, so an empty result is kept and the search is not run again.
    resolved_ = true;
    fontFile_ = FindFontFile(log_);
  }
  return fontFile_;
}

int FontLibrary::ClampSize(int pixelSize) { return std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize); }

FontLibrary::SizeCache& FontLibrary::AtSize(int pixelSize) {
  const auto index = static_cast<std::size_t>(ClampSize(pixelSize));
  // Size 48 grows the vector to 49 slots. Slots hold pointers, so references to existing caches
  // survive the resize.
  if (sizes_.size() <= index) sizes_.resize(index + 1);
  if (!sizes_[index]) sizes_[index] = std::make_unique<SizeCache>();
  return *sizes_[index];
}

TTF_Font* FontLibrary::Face(int pixelSize) {
  pixelSize = ClampSize(pixelSize);
  SizeCache& cache = AtSize(pixelSize);
  if (cache.opened) return cache.face;
  // Marked before trying, so a size that fails stays null without another attempt.
  cache.opened = true;
  if (ttfReady_ && !openFailed_ && !FontFile().empty()) {
    // SDL_ttf's default 72 dpi makes the point size the em in pixels.
    cache.face = TTF_OpenFont(fontFile_.c_str(), pixelSize);
    if (cache.face == nullptr) {
      // One failure stops opening at all further sizes, which also limits the log to a single
      // line. Faces already open keep working.
      openFailed_ = true;
      Log("FontLibrary: cannot open " + fontFile_ + ": " + SDL_GetError());
    }
  }
  return cache.face;
}

FontLibrary::FaceMetrics FontLibrary::Metrics(int pixelSize) {
  SizeCache& cache = AtSize(pixelSize);
  if (cache.metricsKnown) return cache.metrics;
  if (TTF_Font* face = Face(pixelSize)) {
    cache.metrics.ascent = TTF_FontAscent(face);
    // SDL_ttf reports descent as negative below the baseline; -5 becomes 5 here.
    cache.metrics.descent = -TTF_FontDescent(face);
    cache.metrics.lineSkip = TTF_FontLineSkip(face);
  }
  // Without a face the zero metrics are remembered as the answer.
  cache.metricsKnown = true;
  return cache.metrics;
}

FontLibrary::GlyphMetrics FontLibrary::Metrics(char32_t codePoint, int pixelSize) {
  SizeCache& cache = AtSize(pixelSize);
  // The code point is unsigned, so this one comparison bounds the index into both 128-entry
  // tables.
  if (codePoint < cache.ascii.size()) {
    if (!cache.asciiKnown[codePoint]) {
      cache.ascii[codePoint] = LoadMetrics(codePoint, pixelSize);
      cache.asciiKnown[codePoint] = true;
    }
    return cache.ascii[codePoint];
  }
  if (auto found = cache.glyphs.find(codePoint); found != cache.glyphs.end()) return found->second;
  const GlyphMetrics metrics = LoadMetrics(codePoint, pixelSize);
  cache.glyphs.emplace(codePoint, metrics);
  return metrics;
}

FontLibrary::GlyphMetrics FontLibrary::LoadMetrics(char32_t codePoint, int pixelSize) {
  GlyphMetrics metrics;
  if (TTF_Font* face = Face(pixelSize)) {
    metrics.provided = TTF_GlyphIsProvided32(face, codePoint) != 0;
    if (TTF_GlyphMetrics32(face, codePoint, &metrics.minX, &metrics.maxX, &metrics.minY, &metrics.maxY,
                           &metrics.advance) != 0) {
      // Clears partly filled values, and the provided flag with them, so a failed query reads as
      // an empty glyph.
      metrics = GlyphMetrics{};
    }
  }
  return metrics;
}

const FontLibrary::GlyphImage* FontLibrary::Glyph(char32_t codePoint, int pixelSize) {
  // Clamped before the key is made, so sizes 2000 and 1024 share one image.
  pixelSize = ClampSize(pixelSize);
  const uint64_t key = Key(codePoint, pixelSize);
  auto found = images_.find(key);
  if (found == images_.end()) {
    CachedImage cached;
    if (TTF_Font* face = Face(pixelSize)) {
      std::unique_ptr<SDL_Surface, SurfaceDeleter> line(
          TTF_RenderGlyph32_Blended(face, codePoint, SDL_Color{255, 255, 255, 255}));
      const GlyphMetrics m = Metrics(codePoint, pixelSize);
      if (line && m.maxX > m.minX && m.maxY > m.minY) {
        // SDL_ttf starts the pen at x 0 unless the ink reaches left of it, and puts the baseline
        // at the ascent unless the ink rises above it. Keep only the ink box: less to blend.
        const SDL_Rect ink{std::max(0, -m.minX) + m.minX,
                           std::max(Metrics(pixelSize).ascent, m.maxY) - m.maxY, m.maxX - m.minX,
                           m.maxY - m.minY};
        cached.surface.reset(SDL_CreateRGBSurfaceWithFormat(0, ink.w, ink.h, 32, SDL_PIXELFORMAT_ARGB8888));
        if (cached.surface) {
          // Without blending, the blit copies colour and alpha as they are instead of mixing them
          // into the empty surface.
          SDL_SetSurfaceBlendMode(line.get(), SDL_BLENDMODE_NONE);
          SDL_Rect from = ink;
          SDL_BlitSurface(line.get(), &from, cached.surface.get(), nullptr);
          // A glyph with minX 3 gets originX -3: the pen lies three pixels left of the cut
          // surface.
          cached.image = {cached.surface.get(), -m.minX, m.maxY};
        }
      }
    }
    // Stored even when empty, so inkless glyphs are rendered once. Map elements do not move on
    // rehash, so returned pointers outlast later insertions.
    found = images_.emplace(key, std::move(cached)).first;
  }
  return found->second.image.surface != nullptr ? &found->second.image : nullptr;
}

}  // namespace engine
