#pragma once
// One font face for all the game's text (Japanese and English), opened at whatever pixel sizes
// labels ask for. Owns TTF_Init/TTF_Quit; needs no video subsystem, so it works headless.
// Main thread only, like the rest of drawing.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontLibrary {
 public:
  using LogCallback = std::function<void(const std::string&)>;

  /// Vertical metrics of the face at one pixel size.
  struct FaceMetrics {
    int ascent = 0;    // baseline to the top of the line, pixels
    int descent = 0;   // baseline to the bottom of the line, pixels, positive downwards
    int lineSkip = 0;  // the font's normal baseline-to-baseline step
  };

  /// Metrics of one glyph; the ink box is relative to the pen origin on the baseline, y up.
  struct GlyphMetrics {
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    int advance = 0;
    bool provided = false;  // false: the face has no glyph and draws its missing-glyph box
  };

  /// A rendered glyph cut to its ink box: white, alpha = coverage. The pen origin on the
  /// baseline lies at (originX, originY) from the surface's top-left, usually outside it.
  struct GlyphImage {
    SDL_Surface* surface = nullptr;
    int originX = 0;
    int originY = 0;
  };

  /// Empty fontFile: the face is found through fontconfig at first use (FindFontFile).
  explicit FontLibrary(std::string fontFile = {});
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  /// Receives the fallback and open-failure lines; set it before the first use to hear them.
  void SetLogCallback(LogCallback log) { log_ = std::move(log); }

  /// The font file in use, resolving it now if needed; empty when the machine has no font at all.
  const std::string& FontFile();

  /// Best font for Japanese: VL PGothic, then VL Gothic, then any face covering Japanese, then
  /// any face at all (with one line to log). Empty when fontconfig knows no font.
  static std::string FindFontFile(const LogCallback& log);

  /// The face at a pixel size (em = pixelSize), opened on first request; null without a font.
  [[nodiscard]] TTF_Font* Face(int pixelSize);

  FaceMetrics Metrics(int pixelSize);
  GlyphMetrics Metrics(char32_t codePoint, int pixelSize);
  /// The cached rendering of a glyph; null when it has no ink (spaces) or cannot be rendered.
  [[nodiscard]] const GlyphImage* Glyph(char32_t codePoint, int pixelSize);

  /// Pixel sizes are clamped into this range before any face is opened.
  static constexpr int kMinPixelSize = 1;
  static constexpr int kMaxPixelSize = 1024;
  static int ClampSize(int pixelSize);

 private:
  struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const;
  };
  struct CachedImage {
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface;
    GlyphImage image;
  };
  static uint64_t Key(char32_t codePoint, int pixelSize) {
    return (static_cast<uint64_t>(pixelSize) << 32) | codePoint;
  }
  // What is known of the face at one pixel size. Layout asks for metrics once per character and per
  // size tried, so the sizes are indexed directly and ASCII has a table of its own.
  struct SizeCache {
    bool opened = false;
    TTF_Font* face = nullptr;
    bool metricsKnown = false;
    FaceMetrics metrics;
    std::array<bool, 128> asciiKnown{};
    std::array<GlyphMetrics, 128> ascii{};
    std::unordered_map<char32_t, GlyphMetrics> glyphs;  // beyond ASCII
  };
  SizeCache& AtSize(int pixelSize);
  GlyphMetrics LoadMetrics(char32_t codePoint, int pixelSize);
  void Log(const std::string& line) const;

  std::string fontFile_;
  bool ttfReady_ = false;
  bool resolved_ = false;
  bool openFailed_ = false;
  LogCallback log_;
  std::vector<std::unique_ptr<SizeCache>> sizes_;  // by clamped pixel size, made on first use
  std::unordered_map<uint64_t, CachedImage> images_;
};

}  // namespace engine
