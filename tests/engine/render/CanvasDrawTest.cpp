// Canvases on the offscreen renderer: images over the world, group alpha, and labels laid out at the
// pixel size they are drawn at. The canvas's reference is the 100 x 100 screen, so a UI unit is a pixel.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/RenderTestSupport.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/Text.h"

namespace engine::render_test {
namespace {

// The box around the lit pixels, edges included: left 10 and right 12 make a width of 3. It starts
// inside out so that the first pixel sets all four sides. With no ink it stays that way and the
// width comes out as -1048576, so check the count before relying on the sizes.
struct Ink {
  int count = 0;
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

// Pixels brighter than the black background, in rows from `firstRow` on.
Ink InkOf(const Texture& screen, int firstRow = 0) {
  Ink ink;
  for (int y = firstRow; y < screen.height; ++y)
    for (int x = 0; x < screen.width; ++x) {
      Rgba c = PixelAt(screen, x, y);
      // The three channels are added and alpha is left out. A grey of 66 sums to 198 and is
      // skipped, 67 sums to 201 and counts, so the faintest edges of glyphs do not widen the box.
      if (c.r + c.g + c.b < 200) continue;
      ++ink.count;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
    }
  return ink;
}

class CanvasDraw : public DrawnWorld {
 protected:
  void SetUp() override {
    DrawnWorld::SetUp();
    // InkOf takes whatever is bright enough as ink, so the background has to be black for the box
    // to fit the drawn things alone.
    camera->backgroundColor = {0, 0, 0, 1};
    SceneObject& o = rt.CreateObject("Canvas");
    canvas = &o.AddComponent<Canvas>();
    canvas->referenceResolution = {100, 100};
  }

  // Positions count from the middle of the canvas with y upwards, while pixel rows count
  // downwards: (-30, 10) has its centre at pixel (20, 40). Without a parent the rectangle goes
  // directly under the canvas.
  RectTransform& AddRect(const std::string& name, glm::vec2 position, glm::vec2 size,
                         SceneObject* parent = nullptr) {
    RectTransform& r = RectTransform::CreateChild(parent ? *parent : canvas->Object(), name);
    r.SetSizeDelta(size);
    r.SetAnchoredPosition(position);
    return r;
  }

  Image& AddImage(const std::string& name, glm::vec2 position, glm::vec2 size, glm::vec4 color) {
    Image& image = AddRect(name, position, size).Object().AddComponent<Image>();
    image.color = color;
    return image;
  }

  RichTextLabel& AddLabel(const std::string& text, glm::vec2 size, float fontSize) {
    RichTextLabel& label = AddRect("label", {0, 0}, size).Object().AddComponent<RichTextLabel>();
    label.text = text;
    label.fontSize = fontSize;
    label.alignment = TextAlignment::Center;
    return label;
  }

  Canvas* canvas = nullptr;
};

TEST_F(CanvasDraw, ImageFillsItsRectangleInItsColour) {
  // Covers columns 10 to 30 and rows 30 to 50. The probes below take the centre, a point just
  // inside the top left corner, one under the rectangle and one to its right.
  AddImage("red", {-30, 10}, {20, 20}, {1, 0, 0, 1});
  auto screen = Frame();
  EXPECT_TRUE(Near(PixelAt(*screen, 20, 40), kRed)) << PixelAt(*screen, 20, 40);  // centre, 10 up
  EXPECT_TRUE(Near(PixelAt(*screen, 11, 31), kRed));
  EXPECT_TRUE(Near(PixelAt(*screen, 20, 55), {0, 0, 0, 255}));
  EXPECT_TRUE(Near(PixelAt(*screen, 35, 40), {0, 0, 0, 255}));
}

struct OverCase {
  const char* name;
  std::string spriteLayer;
  int spriteOrder;
  Rgba front;
  friend std::ostream& operator<<(std::ostream& os, const OverCase& c) { return os << c.name; }
};

// Each case puts a green sprite and a red canvas image over the same middle pixel and names the
// colour that must win.
class CanvasOverWorld : public CanvasDraw, public testing::WithParamInterface<OverCase> {};

TEST_P(CanvasOverWorld, CanvasSortsWithSpritesByLayerAndOrder) {
  const OverCase& c = GetParam();
  auto& sprite = AddSprite("green", kGreen, kGreen, {0, 0, 0}, c.spriteOrder);
  sprite.sortingLayerName = c.spriteLayer;
  AddImage("red", {0, 0}, {10, 10}, {1, 0, 0, 1});
  auto screen = Frame();
  EXPECT_TRUE(Near(PixelAt(*screen, 50, 50), c.front)) << PixelAt(*screen, 50, 50);
}

// The layer decides first: order 5000 on the default layer still lies under the canvas. Order
// counts between things on the same layer, where 3000 is above the canvas and -1 below it.
INSTANTIATE_TEST_SUITE_P(Layers, CanvasOverWorld,
                         testing::Values(OverCase{"WorldSpriteBelow", "Default", 5000, kRed},
                                         OverCase{"UiSpriteAboveByOrder", "UI", 3000, kGreen},
                                         OverCase{"UiSpriteBelowByOrder", "UI", -1, kRed}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CanvasDraw, LaterInTreeOrderIsInFrontAndGroupAlphaFades) {
  AddImage("red", {0, 0}, {30, 30}, {1, 0, 0, 1});
  // Red covers columns 35 to 65 and green 45 to 75, so column 52 is in the overlap and column 40
  // is red alone.
  Image& green = AddImage("green", {10, 0}, {30, 30}, {0, 1, 0, 1});
  auto screen = Frame();
  EXPECT_TRUE(Near(PixelAt(*screen, 52, 50), kGreen));
  EXPECT_TRUE(Near(PixelAt(*screen, 40, 50), kRed));
  // At alpha 0 the group leaves nothing of the green image, so the red one must show through in
  // the overlap.
  green.Object().AddComponent<CanvasGroup>().alpha = 0;
  screen = Frame();
  EXPECT_TRUE(Near(PixelAt(*screen, 52, 50), kRed));
}

TEST_F(CanvasDraw, LabelGlyphsStayInsideTheirRectangle) {
  AddLabel("WW", {80, 40}, 30);
  auto screen = Frame();
  Ink ink = InkOf(*screen);
  EXPECT_GT(ink.count, 100);
  // A label of 80 x 40 centred on the 100 x 100 screen covers columns 10 to 89 and rows 30 to 69,
  // and these are the limits checked.
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.right, 89);
  EXPECT_GE(ink.top, 30);
  EXPECT_LE(ink.bottom, 69);
  EXPECT_EQ(renderer->LastFrame().labels, 1);
}

struct TurnedTextCase {
  const char* name;
  const char* markup;
  float labelTurn;  // degrees about z
  bool tall;        // ink taller than wide
  friend std::ostream& operator<<(std::ostream& os, const TurnedTextCase& c) { return os << c.name; }
};

// Uses glyphs that are one long flat stroke, so comparing the height and width of the ink tells
// which way it was turned.
class LabelTurn : public CanvasDraw, public testing::WithParamInterface<TurnedTextCase> {};

TEST_P(LabelTurn, RotationsShowInTheInk) {
  const TurnedTextCase& c = GetParam();
  RichTextLabel& label = AddLabel(c.markup, {60, 60}, 40);
  label.GetTransform().SetLocalEulerAngles({0, 0, c.labelTurn});
  auto screen = Frame();
  Ink ink = InkOf(*screen);
  // Stops here if little was drawn, because the box of an empty Ink would make the comparisons
  // below meaningless.
  ASSERT_GT(ink.count, 20);
  EXPECT_EQ(ink.Height() > ink.Width(), c.tall) << ink.Width() << " x " << ink.Height();
  // Turned about the rectangle's centre, the ink stays near the middle of the screen.
  EXPECT_NEAR((ink.left + ink.right) / 2.0, 50, 8);
}

// A turn of the glyph by its tag and a turn of the whole label add up: -90 and 90 give a flat
// stroke again, which fails if either is dropped or has the wrong sign.
INSTANTIATE_TEST_SUITE_P(
    Turns, LabelTurn,
    testing::Values(TurnedTextCase{"FlatBar", "一", 0, false}, TurnedTextCase{"TurnedLabel", "一", 90, true},
                    TurnedTextCase{"TurnedGlyph", "<rotate=-90>ー</rotate>", 0, true},
                    TurnedTextCase{"BothTurnsCancel", "<rotate=-90>ー</rotate>", 90, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CanvasDraw, EmScaleOfTheLabelKeepsTheLongVowelInItsColumn) {
  // The column is x 30..70; the second line, the turned mark, lies below row 55.
  RichTextLabel& label = AddLabel("サ\n<space=-4.0em><rotate=-90>ー</rotate>", {40, 90}, 30);
  // The scale sets how much one em in a tag is worth. At font size 30 the -4.0em space moves back
  // 4 * 0.1 * 30 = 12 units here, but 120 units at a scale of 1, three times the width of the
  // column. Starting at row 55 leaves the first line out of the ink.
  label.emScale = 0.1f;
  Ink tenth = InkOf(*Frame(), 55);
  label.emScale = 1;
  Ink whole = InkOf(*Frame(), 55);
  EXPECT_GT(tenth.count, 10);
  EXPECT_GE(tenth.left, 30);
  EXPECT_LE(tenth.right, 70);
  EXPECT_TRUE(whole.count == 0 || whole.right < 30);  // a whole em per unit throws the mark out of the column
}

TEST_F(CanvasDraw, LabelsAreLaidOutAtTheDrawnPixelSize) {
  // At half a pixel per UI unit, a label twice the size draws as large; the sizes in its tags are in its
  // units too.
  const struct {
    const char* what;
    const char *direct, *scaled;
    float directSize, scaledSize;
  } cases[] = {
      {"font size", "H", "H", 30, 60},
      {"size tag", "<size=30>H</size>", "<size=60>H</size>", 10, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The case before leaves the reference at 200 x 200, so it is set back before the direct label
    // is measured.
    canvas->referenceResolution = {100, 100};
    RichTextLabel& label = AddLabel(c.direct, {80, 80}, c.directSize);
    Ink direct = InkOf(*Frame());
    // The screen stays at 100 pixels, so a unit is now half a pixel: size 60 draws at 30 pixels,
    // and the 160 x 160 rectangle set below covers 80 x 80 as before.
    canvas->referenceResolution = {200, 200};
    label.text = c.scaled;
    label.fontSize = c.scaledSize;
    label.GetComponent<RectTransform>()->SetSizeDelta({160, 160});
    Ink scaled = InkOf(*Frame());
    EXPECT_NEAR(scaled.Height(), direct.Height(), 1);
    EXPECT_NEAR(scaled.Width(), direct.Width(), 1);
    // Takes the label away so that its ink does not mix with that of the next case.
    rt.Destroy(&label.Object());
  }
}

// The renderer's count covers the last frame alone. An unchanged label must give 0, and a change
// of text, font size or rectangle one new layout; the closing frame shows that the newest layout
// is kept as well.
TEST_F(CanvasDraw, LayoutIsKeptUntilTextSizeOrRectangleChange) {
  RichTextLabel& label = AddLabel("12,345p", {80, 40}, 20);
  Frame();
  EXPECT_EQ(renderer->LastFrame().layouts, 1);
  Frame();
  EXPECT_EQ(renderer->LastFrame().layouts, 0);
  label.text = "12,346p";
  Frame();
  EXPECT_EQ(renderer->LastFrame().layouts, 1);
  label.fontSize = 22;
  Frame();
  EXPECT_EQ(renderer->LastFrame().layouts, 1);
  label.GetComponent<RectTransform>()->SetSizeDelta({90, 40});
  Frame();
  EXPECT_EQ(renderer->LastFrame().layouts, 1);
  Frame();
  EXPECT_EQ(renderer->LastFrame().layouts, 0);
}

TEST_F(CanvasDraw, PlainLabelShowsTagsAsText) {
  RichTextLabel& rich = AddLabel("<size=50%>W", {90, 40}, 20);
  Ink tagged = InkOf(*Frame());
  // Switched off, the rich label leaves no ink in the next frame, while its text can still be
  // copied to the plain one.
  rich.SetEnabled(false);
  Text& plain = AddRect("plain", {0, 0}, {90, 40}).Object().AddComponent<Text>();
  plain.text = rich.text;
  plain.fontSize = 20;
  plain.alignment = TextAlignment::Center;
  Ink untagged = InkOf(*Frame());
  // The rich label draws a single W at half of size 20. The plain one draws all 11 characters of
  // the string at full size, so it must be far wider.
  EXPECT_GT(untagged.Width(), 3 * tagged.Width());
}

}  // namespace
}  // namespace engine::render_test
