/*
 * Checks which font file the library settles on, what it logs when the choice is poor or missing,
 * and whether glyph images agree with their metrics. The fallback tests point fontconfig at a
 * temporary folder through an environment variable, which is shared by the whole process, so both
 * setup and teardown make fontconfig load again. The glyph tests share one library built on first
 * use, so the machine's own configuration has to be back by then.
 */
#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/text/FontLibrary.h"
#include "engine/text/TextLayout.h"

namespace engine {
namespace {

TEST(FontLibrary, PicksVlGothicForJapaneseWithoutComplaint) {
  std::vector<std::string> lines;
  FontLibrary fonts;
  fonts.SetLogCallback([&](const std::string& line) { lines.push_back(line); });
  ASSERT_FALSE(fonts.FontFile().empty());
  TTF_Font* face = fonts.Face(20);
  ASSERT_NE(face, nullptr);
  EXPECT_STREQ(TTF_FontFaceFamilyName(face), "VL PGothic");
  for (char32_t cp : {U'サ', U'ー', U'ゃ', U'っ', U'寿', U'A'}) EXPECT_TRUE(fonts.Metrics(cp, 20).provided);
  EXPECT_TRUE(lines.empty());
}

TEST(FontLibrary, MissingFontFileLogsOnceAndDrawsNothing) {
  std::vector<std::string> lines;
  FontLibrary fonts("/nonexistent/font.ttf");
  fonts.SetLogCallback([&](const std::string& line) { lines.push_back(line); });
  EXPECT_EQ(fonts.Face(20), nullptr);
  EXPECT_EQ(fonts.Face(30), nullptr);
  EXPECT_EQ(fonts.Glyph(U'A', 20), nullptr);
  EXPECT_EQ(fonts.Metrics(U'A', 20).advance, 0);
  EXPECT_EQ(fonts.Metrics(20).lineSkip, 0);
  // Five queries met the missing file, yet one line is expected: the failure is reported once per
  // library, not per call or per size.
  EXPECT_EQ(lines.size(), 1u);
  // Layout still has to work without a face: サ, ー and A each give a glyph, the line feed gives
  // none, and zero advances add up to a width of 0.
  const TextLayout::Result text = TextLayout(fonts).Layout("サ<size=50%>ー</size>\nA", TextLayout::Options{});
  EXPECT_EQ(text.glyphs.size(), 3u);
  EXPECT_FLOAT_EQ(text.contentWidth, 0);
}

// fontconfig limited to one folder of fonts; the machine's own configuration comes back after.
class FontLibraryFallback : public testing::Test {
 protected:
  void TearDown() override {
    // The variable goes first, because reinitialising reads the environment again; the folder is
    // removed only after fontconfig has moved off it.
    unsetenv("FONTCONFIG_FILE");
    FcInitReinitialize();
    std::filesystem::remove_all(root_);
  }

  void OnlyFonts(const std::vector<std::filesystem::path>& files) {
    root_ = std::filesystem::path(testing::TempDir()) /
            ("fontlibrary-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(root_ / "fonts");
    for (const auto& file : files) std::filesystem::create_symlink(file, root_ / "fonts" / file.filename());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before fontconfig reads it.
    std::ofstream(root_ / "fonts.conf")
        << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << (root_ / "fonts").string() << "</dir><cachedir>"
        << (root_ / "cache").string() << "</cachedir></fontconfig>\n";
    setenv("FONTCONFIG_FILE", (root_ / "fonts.conf").c_str(), 1);
    ASSERT_TRUE(FcInitReinitialize());
  }

  std::vector<std::string> lines_;
  FontLibrary::LogCallback log_ = [this](const std::string& line) { lines_.push_back(line); };
  std::filesystem::path root_;
};

TEST_F(FontLibraryFallback, WithoutJapaneseCoverageTakesAnyFontAndSaysSo) {
  const std::filesystem::path latin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (!std::filesystem::exists(latin)) GTEST_SKIP() << "needs a font without Japanese";
  OnlyFonts({latin});
  EXPECT_EQ(FontLibrary::FindFontFile(log_), (root_ / "fonts" / latin.filename()).string());
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_NE(lines_[0].find("Japanese"), std::string::npos);
}

TEST_F(FontLibraryFallback, NoFontAtAllLeavesTheLibraryEmpty) {
  OnlyFonts({});
  FontLibrary fonts;
  fonts.SetLogCallback(log_);
  EXPECT_TRUE(fonts.FontFile().empty());
  EXPECT_EQ(fonts.Face(20), nullptr);
  EXPECT_EQ(fonts.Glyph(U'サ', 20), nullptr);
  // The callback was attached only after construction and still has to receive the one message, so
  // the library may not report a missing font any earlier.
  EXPECT_EQ(lines_.size(), 1u);
}

struct GlyphCase {
  char32_t codePoint;
  int pixelSize;
  friend std::ostream& operator<<(std::ostream& os, const GlyphCase& c) {
    return os << "U+" << std::hex << static_cast<uint32_t>(c.codePoint) << std::dec << " at " << c.pixelSize;
  }
};

class FontLibraryGlyph : public testing::TestWithParam<GlyphCase> {
 protected:
  static FontLibrary& Fonts() {
    static FontLibrary fonts;
    return fonts;
  }
};

// Drawing places the surface by its origin, so the ink must sit in the metrics box around it
// (the rasteriser may leave a blank row or column at the box's edge).
TEST_P(FontLibraryGlyph, InkLiesAtTheMetricsBoxAroundTheOrigin) {
  const auto [cp, px] = GetParam();
  const FontLibrary::GlyphImage* image = Fonts().Glyph(cp, px);
  ASSERT_NE(image, nullptr);
  const FontLibrary::GlyphMetrics m = Fonts().Metrics(cp, px);
  SDL_Surface* s = image->surface;
  ASSERT_EQ(s->format->format, SDL_PIXELFORMAT_ARGB8888);
  // The extents start inverted, so an image without ink leaves right at -1 and is stopped by the
  // check after the loops.
  int left = s->w, right = -1, top = s->h, bottom = -1;
  for (int y = 0; y < s->h; ++y) {
    const auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      if ((row[x] >> 24) == 0) continue;
      EXPECT_EQ(row[x] & 0xFFFFFF, 0xFFFFFFu) << "coverage is in alpha only";
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  ASSERT_GE(right, 0);
  // The tolerance admits two columns: with originX 2 and minX 1, left may be 3 or 4. maxX is
  // exclusive, so with maxX 10, right may be 10 or 11.
  EXPECT_NEAR(left, image->originX + m.minX + 0.5, 0.5);
  EXPECT_NEAR(right, image->originX + m.maxX - 1.5, 0.5);
  // Metrics count y upwards from the origin while rows count downwards, so the top row comes from
  // maxY and the bottom row from minY.
  EXPECT_NEAR(top, image->originY - m.maxY + 0.5, 0.5);
  EXPECT_NEAR(bottom, image->originY - m.minY - 1.5, 0.5);
}

INSTANTIATE_TEST_SUITE_P(LatinAndKana, FontLibraryGlyph,
                         testing::Values(GlyphCase{U'A', 40}, GlyphCase{U'g', 40}, GlyphCase{U'j', 40},
                                         GlyphCase{U'(', 13}, GlyphCase{U'サ', 40}, GlyphCase{U'ー', 29},
                                         GlyphCase{U'ゃ', 64}, GlyphCase{U'！', 9}, GlyphCase{U'■', 40}));

}  // namespace
}  // namespace engine
