/*
 * Swaps a Japanese picture into a UI image and a world sprite renderer and checks both against the
 * language set in the runtime. Each language gets a fresh Runtime, whose language is set before
 * the objects exist, and one frame is stepped before anything is read. The UI half must also
 * resize its rectangle, while the world sprite is checked for the swap alone.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/SpriteRenderer.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/LocalizeImage.h"

namespace {

// Only the size is filled in and no pixels, because the test compares sprite pointers and
// rectangle sizes.
std::shared_ptr<engine::Sprite> Picture(int width, int height) {
  auto texture = std::make_shared<engine::Texture>();
  texture->width = width;
  texture->height = height;
  return engine::Sprite::Create(texture);
}

TEST(LocalizeImageTest, JapaneseTakesTheJapanesePictureAtItsOwnSizeOtherLanguagesKeepTheScenes) {
  struct Case {
    engine::SystemLanguage language;
    bool japanese;
  };
  const Case cases[] = {{engine::SystemLanguage::Japanese, true}, {engine::SystemLanguage::English, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::Enum<engine::SystemLanguage>::Name(c.language));
    engine::Runtime rt;
    rt.app.systemLanguage = c.language;
    auto english = Picture(120, 60);
    auto japanese = Picture(300, 80);

    engine::SceneObject& label = rt.CreateObject("Label");
    engine::RectTransform& rect = engine::RectTransform::Of(label);
    // Starts at the English picture's 120 x 60, so a size of 300 x 80 can only come from the swap.
    rect.SetSizeDelta({120, 60});
    label.AddComponent<engine::Image>().sprite = english;
    label.AddComponent<LocalizeImage>().spriteJP = japanese;

    engine::SceneObject& sign = rt.CreateObject("Sign");
    sign.AddComponent<engine::SpriteRenderer>().sprite = english;
    sign.AddComponent<LocalizeImage>().spriteJP = japanese;

    rt.Step(1.0f / 60);
    EXPECT_EQ(label.GetComponent<engine::Image>()->sprite, c.japanese ? japanese : english);
    EXPECT_EQ(rect.SizeDelta(), c.japanese ? glm::vec2(300, 80) : glm::vec2(120, 60));
    EXPECT_EQ(sign.GetComponent<engine::SpriteRenderer>()->sprite, c.japanese ? japanese : english);
  }
}

}  // namespace
