/*
 * Steps the shipped boot scene frame by frame and checks its way to the map: the wait, two held
 * loads, their release, and a snapshot shown over the new scene. Expected values belong to frame
 * numbers, so the step length and the case tables must change together. Each case builds its own
 * BootRun, because a run can't return to the boot scene. The logo and the fadeout are watched
 * through references that empty when their objects are destroyed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GlobalParam.h"
#include "game/core/LogoAnim.h"
#include "game/core/LogoFadeout.h"
#include "game/core/SkeletonAnimation.h"

namespace {

// Frames of 1/64 s, exact in binary: 1.5 s is frame 96 and 4 s frame 256.
constexpr float kFrame = 1.0f / 64;

/// The shipped boot scene, launched at time 0, with an empty map.
struct BootRun {
  explicit BootRun(int screenWidth = 1080, int screenHeight = 1920) {
    rt.Service<engine::AudioService>().UseBackend(engine::AudioBackendKind::Recording);
    // The size must be set before the scene loads and takes its first frame, since the fadeout
    // derives its render target from the screen.
    rt.screen.Resize(screenWidth, screenHeight);
    content::RegisterContent(rt);
    // Registered after the shipped content, so that this empty scene is the one loaded under the
    // name.
    rt.scenes.Register("Map", [](engine::Scene& s) { s.CreateRoot("MapRoot"); });
    rt.scenes.LoadImmediately("Boot");
    logo = rt.Find("LogoAnim")->GetComponent<LogoAnim>();
    fadeout = rt.Find("LogoFadeout")->GetComponent<LogoFadeout>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Step(kFrame);
  }
  bool MapShown() const { return rt.scenes.GetSceneByName("Map") != nullptr; }
  std::string ReadOut() const { return logo->debugText->text; }

  // Declared before the runtime, so the capture exists before it starts and outlives it.
  engine::LogCapture log;
  engine::Runtime rt;
  engine::Ref<LogoAnim> logo;
  engine::Ref<LogoFadeout> fadeout;
};

TEST(BootTest, LoadsStartAfterOneAndAHalfSecondsHeldDataFirstWithTheProgressReadOut) {
  BootRun boot;
  struct Case {
    int frame;
    std::string readOut;
  };
  // The read-out shows the timer before the frame's time is added.
  const Case cases[] = {{1, "Loading: 0.00"},
                        {96, "Loading: 1.48"},
                        {97, "Loading: 1.50\nData: 0.00\nMap: 0.00"},
                        {98, "Loading: 1.52\nData: 0.45\nMap: 0.45"},
                        {99, "Loading: 1.53\nData: 0.90\nMap: 0.90"},
                        {200, "Loading: 3.11\nData: 0.90\nMap: 0.90"}};
  int frame = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    // Steps only the frames since the previous case, so the cases must stay in rising order.
    boot.Frames(c.frame - frame);
    frame = c.frame;
    EXPECT_EQ(boot.ReadOut(), c.readOut);
    if (c.frame <= 96) {
      EXPECT_TRUE(boot.logo->asyncDic.empty());
      EXPECT_TRUE(boot.rt.scenes.PendingNames().empty());
      continue;
    }
    ASSERT_EQ(boot.logo->asyncDic.size(), 2u);
    EXPECT_EQ(boot.logo->asyncDic[0].first, "Data");
    EXPECT_EQ(boot.logo->asyncDic[0].second->Mode(), engine::LoadMode::Additive);
    EXPECT_EQ(boot.logo->asyncDic[1].first, "Map");
    EXPECT_EQ(boot.logo->asyncDic[1].second->Mode(), engine::LoadMode::Single);
    for (auto& [name, load] : boot.logo->asyncDic) EXPECT_FALSE(load->allowSceneActivation) << name;
    EXPECT_EQ(boot.rt.scenes.PendingNames(), (std::vector<std::string>{"Data", "Map"}));
    EXPECT_FALSE(GlobalParam::isReady(boot.rt));
    EXPECT_FALSE(boot.MapShown());
  }
}

TEST(BootTest, ReleaseComesOnTheFirstFramePastTheLogoTimeAtTheAnimationsSpeed) {
  struct Case {
    float timeScale;
    int releaseFrame;
  };
  // At normal speed 256 frames make the 4 seconds and release comes one frame later. Double speed
  // needs 128 frames and half speed 512, hence 129 and 513.
  const Case cases[] = {{1, 257}, {2, 129}, {0.5f, 513}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timeScale);
    BootRun boot;
    boot.rt.Find("Logo")->GetComponent<SkeletonAnimation>()->timeScale = c.timeScale;
    boot.Frames(c.releaseFrame - 1);
    EXPECT_FALSE(boot.MapShown());
    EXPECT_TRUE(boot.logo && boot.logo->Enabled());
    boot.Frames(1);
    EXPECT_TRUE(boot.MapShown());
    ASSERT_EQ(boot.rt.scenes.SceneCount(), 1) << "the map replaced the boot and the data scene";
    EXPECT_TRUE(GlobalParam::isReady(boot.rt)) << "the data scene came first and its registry stays";
    EXPECT_TRUE(GlobalParam::multiSceneLoader(boot.rt));
    EXPECT_FALSE(boot.logo) << "gone with the boot scene";
    ASSERT_TRUE(boot.fadeout) << "kept across the change";
    EXPECT_TRUE(boot.rt.scenes.PendingNames().empty());
  }
}

TEST(BootTest, FadeoutTakesAHalfSizeSnapshotAndShowsItForThreeSecondsOverTheMap) {
  struct Case {
    int width, height;
    std::string logLine;
    int targetWidth, targetHeight;
  };
  // Halving drops the fraction: 1125 / 2 = 562.5 becomes 562.
  const Case cases[] = {{1080, 1920, "render tex: 1080,1920 => 540,960", 540, 960},
                        {1125, 2436, "render tex: 1125,2436 => 562,1218", 562, 1218}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logLine);
    BootRun boot(c.width, c.height);
    engine::Camera* main = engine::Camera::Main(boot.rt);
    ASSERT_TRUE(main);
    boot.Frames(1);
    EXPECT_TRUE(boot.log.Contains(c.logLine));
    engine::Camera& camera = *boot.fadeout->renderCamera;
    EXPECT_EQ(camera.targetWidth, c.targetWidth);
    EXPECT_EQ(camera.targetHeight, c.targetHeight);
    EXPECT_FALSE(camera.isMain);
    EXPECT_EQ(camera.backgroundColor, main->backgroundColor);
    EXPECT_EQ(camera.GetTransform().Position(), main->GetTransform().Position());
    EXPECT_EQ(boot.fadeout->Object().GetScene(), &boot.rt.scenes.PersistentScene());

    std::shared_ptr<engine::Texture> picture;
    const engine::Camera* readFrom = nullptr;
    // Only the first case replaces the read-back, to see which camera it is given and that its
    // picture is the one shown. The second runs the default, and both must give a texture of the
    // target's size.
    if (c.width == 1080) {
      boot.fadeout->readBack = [&](const engine::Camera& from) {
        readFrom = &from;
        picture = std::make_shared<engine::Texture>();
        picture->width = from.TargetWidth();
        picture->height = from.TargetHeight();
        return picture;
      };
    }
    engine::Image& image = *boot.fadeout->fadeImage;
    EXPECT_FALSE(image.Object().ActiveInHierarchy());
    // With the frame already taken this reaches frame 257, the release frame at normal speed.
    boot.Frames(256);
    ASSERT_TRUE(boot.MapShown());
    EXPECT_TRUE(image.Object().ActiveInHierarchy());
    EXPECT_FALSE(camera.Object().ActiveInHierarchy());
    ASSERT_TRUE(image.sprite && image.sprite->texture);
    if (picture) {
      EXPECT_EQ(readFrom, &camera);
      EXPECT_EQ(image.sprite->texture, picture);
    }
    EXPECT_EQ(image.sprite->texture->width, c.targetWidth);
    EXPECT_EQ(image.sprite->texture->height, c.targetHeight);
    EXPECT_EQ(image.sprite->pivot, glm::vec2(0, 0));
    // The aspect comes from the full screen size. The halved 562 by 1218 would give a slightly
    // different ratio because of the dropped fraction.
    EXPECT_FLOAT_EQ(image.material->GetFloat("_Aspect"), float(c.width) / float(c.height));
    EXPECT_EQ(image.material->GetFloat("_DebugTime", -1), 0);

    // Three seconds are 192 frames, so after 191 the fadeout must still exist and one more frame
    // removes it.
    boot.Frames(191);
    EXPECT_TRUE(boot.fadeout);
    boot.Frames(1);
    EXPECT_FALSE(boot.fadeout) << "three seconds after the snapshot";
  }
}

}  // namespace
