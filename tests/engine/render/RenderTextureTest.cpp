// A camera drawing into a render texture, the texture read back and shown again as a sprite.
#include <gtest/gtest.h>

#include "engine/render/RenderTestSupport.h"
#include "engine/render/RenderTexture.h"

namespace engine::render_test {
namespace {

class RenderTextureDraw : public DrawnWorld {
 protected:
  // A camera like the main one, drawing into a 40 x 20 texture: at half the main camera's height in
  // pixels, it sees the main view's height at 2 pixels per unit and twice its width.
  Camera& AddTextureCamera(std::shared_ptr<RenderTexture> texture) {
    SceneObject& o = rt.CreateObject("Snapshot Camera");
    Camera& c = o.AddComponent<Camera>();
    c.CopyFrom(*camera);
    c.backgroundColor = {1, 1, 1, 1};
    RenderTexture::AttachTo(c, std::move(texture));
    return c;
  }
};

TEST_F(RenderTextureDraw, CameraDrawsIntoItsTextureAndNotOntoTheScreen) {
  AddSprite("red", kRed, kRed, {0, 0, 0});
  auto texture = RenderTexture::Create(40, 20);
  Camera& snapshot = AddTextureCamera(texture);
  EXPECT_EQ(RenderTexture::Of(snapshot), texture);
  EXPECT_EQ(snapshot.PixelWidth(), 40);
  EXPECT_EQ(snapshot.PixelHeight(), 20);

  auto screen = Frame();
  EXPECT_TRUE(Near(PixelAt(*screen, 5, 5), kBlue));  // the main camera's background, not white
  auto copy = renderer->ReadPixels(*texture);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->width, 40);
  EXPECT_EQ(copy->height, 20);
  EXPECT_TRUE(Near(PixelAt(*copy, 20, 10), kRed)) << PixelAt(*copy, 20, 10);
  EXPECT_TRUE(Near(PixelAt(*copy, 2, 2), kWhite)) << PixelAt(*copy, 2, 2);
  EXPECT_EQ(PixelAt(*copy, 2, 2).a, 255);
}

TEST_F(RenderTextureDraw, CopyShownAsASpriteGivesThePictureBack) {
  AddSprite("half", kRed, kGreen, {0, 0, 0});
  auto texture = RenderTexture::Create(40, 20);
  Camera& snapshot = AddTextureCamera(texture);
  Frame();
  auto copy = renderer->ReadPixels(*texture);
  snapshot.Object().SetActive(false);
  rt.Destroy(rt.Find("half"));
  // The copy at 2 pixels per unit covers the main view again, uniformly scaled.
  auto& shown = AddSprite("picture", kWhite, kWhite, {0, 0, 0});
  shown.sprite = Sprite::Create(copy, {0.5f, 0.5f}, 2);
  auto screen = Frame();
  EXPECT_TRUE(Near(PixelAt(*screen, 45, 50), kRed)) << PixelAt(*screen, 45, 50);
  EXPECT_TRUE(Near(PixelAt(*screen, 55, 50), kGreen)) << PixelAt(*screen, 55, 50);
  EXPECT_TRUE(Near(PixelAt(*screen, 50, 20), kWhite)) << PixelAt(*screen, 50, 20);
}

TEST_F(RenderTextureDraw, DetachingGivesTheCameraTheScreenBack) {
  Camera& snapshot = AddTextureCamera(RenderTexture::Create(40, 20));
  snapshot.depth = 1;
  RenderTexture::AttachTo(snapshot, nullptr);
  EXPECT_EQ(RenderTexture::Of(snapshot), nullptr);
  EXPECT_EQ(snapshot.PixelWidth(), kScreen);
  AddSprite("red", kRed, kRed, {0, 0, 0});
  auto screen = Frame();
  EXPECT_TRUE(Near(PixelAt(*screen, 50, 50), kRed));
  EXPECT_TRUE(Near(PixelAt(*screen, 5, 5), kBlue));  // the second camera does not clear the screen again
}

TEST(RenderTextureHeadless, ReadBackWithoutABackendIsBlankOfTheSameSize) {
  Runtime rt;
  auto texture = RenderTexture::Create(128, 64);
  auto copy = rt.Service<Renderer>().ReadPixels(*texture);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->width, 128);
  EXPECT_EQ(copy->height, 64);
  EXPECT_EQ(PixelAt(*copy, 64, 32), (Rgba{0, 0, 0, 0}));
}

}  // namespace
}  // namespace engine::render_test
