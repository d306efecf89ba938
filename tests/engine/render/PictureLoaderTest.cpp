// Pictures decoded and uploaded ahead of their scenes: the decoding spread over steps gives the pixels of a
// whole decode; pictures of a coming scene are uploaded without being drawn and their decoded copies let
// go; what is drawn is the same with or without the work ahead, also when a picture is drawn at another
// size than it was prepared for. The first frame's pictures are prepared before it, and ads' pictures from
// their requests on.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/Assets.h"
#include "engine/ads/AdService.h"
#include "engine/ads/InterstitialAd.h"
#include "engine/ads/RewardBasedVideoAd.h"
#include "engine/core/Scene.h"
#include "engine/render/PictureLoader.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/world/PictureDecoder.h"
#include "engine/world/SpriteLibrary.h"

namespace engine::render_test {
namespace {

namespace fs = std::filesystem;

class PictureAssets : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("picture_loader_" + std::to_string(::getpid()));
    fs::create_directories(root_ / "sprites");
    previousRoot_ = Assets::Root();
    Assets::SetRoot(root_.string());
    // A gradient, half of it see-through, and a plain opaque one.
    WritePng("glass.png", 300, 260, 128);
    WritePng("wall.png", 64, 40, 255);
    std::ofstream(root_ / "sprites" / "sprites.txt") << "glass.png,100,0.5,0.5\nwall.png,10,0.5,0.5\n";
  }
  void TearDown() override {
    Assets::SetRoot(previousRoot_);
    fs::remove_all(root_);
  }
  void WritePng(const std::string& name, int w, int h, int rightAlpha) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y) {
      auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
      for (int x = 0; x < w; ++x) {
        row[4 * x] = Uint8(x * 255 / w);
        row[4 * x + 1] = Uint8(y * 255 / h);
        row[4 * x + 2] = Uint8((x + y) % 256);
        row[4 * x + 3] = Uint8(x < w / 2 ? 255 : rightAlpha);
      }
    }
    ASSERT_EQ(IMG_SavePNG(s, Path(name).c_str()), 0);
    SDL_FreeSurface(s);
  }
  std::string Path(const std::string& name) const { return (root_ / "sprites" / name).string(); }

  fs::path root_;
  std::string previousRoot_;
};

bool SamePixels(const SDL_Surface* a, const SDL_Surface* b) {
  if (a->w != b->w || a->h != b->h) return false;
  for (int y = 0; y < a->h; ++y)
    if (std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                    static_cast<const Uint8*>(b->pixels) + y * b->pitch, std::size_t(a->w) * 4) != 0)
      return false;
  return true;
}

using PictureDecoding = PictureAssets;

TEST_F(PictureDecoding, SpreadOverStepsItGivesTheWholeDecodeAndItsOpacity) {
  const struct {
    const char* file;
    bool opaque;
  } cases[] = {{"glass.png", false}, {"wall.png", true}};
  for (const auto& c : cases) {
    PictureDecoder decoder(Path(c.file));
    int steps = 1;
    // A deadline already passed still decodes a few rows each step.
    while (!decoder.Step(PictureDecoder::Clock::now())) ++steps;
    Texture spread;
    ASSERT_TRUE(decoder.Finish(spread)) << c.file;
    Texture whole;
    ASSERT_TRUE(PictureDecoder::DecodeNow(Path(c.file), whole));
    SDL_Surface* loaded = IMG_Load(Path(c.file).c_str());
    SDL_Surface* reference = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    EXPECT_TRUE(SamePixels(spread.Surface(), reference)) << c.file;
    EXPECT_TRUE(SamePixels(whole.Surface(), reference)) << c.file;
    SDL_FreeSurface(reference);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(spread.opaque, c.opaque) << c.file;
    EXPECT_GT(steps, 1) << c.file;
  }
  Texture none;
  EXPECT_FALSE(PictureDecoder::DecodeNow(Path("absent.png"), none));
  int w = 0, h = 0;
  EXPECT_FALSE(PictureDecoder::ReadSize(Path("absent.png"), w, h));
  ASSERT_TRUE(PictureDecoder::ReadSize(Path("glass.png"), w, h));
  EXPECT_EQ(w, 300);
  EXPECT_EQ(h, 260);
}

// A world of 100 x 100 pixels whose scene "Here" leads to "Next", which shows both pictures.
struct AheadWorld {
  explicit AheadWorld(bool ahead) {
    rt.screen.Resize(100, 100);
    rt.scenes.Register("Here", [](Scene&) {});
    rt.scenes.LoadImmediately("Here");
    SceneObject& cam = rt.CreateObject("Main Camera");
    cam.transform.SetPosition({0, 0, -10});
    auto& camera = cam.AddComponent<Camera>();
    camera.isMain = true;
    camera.orthographicSize = 5;
    if (ahead) {
      auto& loader = rt.Service<PictureLoader>();
      loader.SetScene("Here", {}, {"Next"});
      loader.SetScene("Next", [] { return std::vector<std::string>{"glass", "wall"}; });
    }
    EXPECT_TRUE(rt.Service<Renderer>().UseOffscreen());
  }
  // The glass at 4 times the size its screen suggests, so drawn from a larger copy than prepared.
  void Show() {
    for (const char* name : {"glass", "wall"}) {
      SceneObject& o = rt.CreateObject(name);
      if (std::string(name) == "glass") o.transform.SetLocalScale({4, 4, 1});
      o.AddComponent<SpriteRenderer>().sprite = rt.Service<SpriteLibrary>().Get(name);
    }
  }
  std::shared_ptr<Texture> Frame() {
    rt.Step(1.0f / 60);
    return rt.Service<Renderer>().ReadScreen();
  }
  Runtime rt;
};

using PicturesAhead = PictureAssets;

TEST_F(PicturesAhead, ComingScenesArePreparedAndDrawnAsWithoutTheWorkAhead) {
  AheadWorld ahead(true), plain(false);
  for (int i = 0; i < 20; ++i) {
    ahead.Frame();
    plain.Frame();
  }
  EXPECT_TRUE(ahead.rt.Service<PictureLoader>().Queue().empty());
  auto glass = ahead.rt.Service<SpriteLibrary>().Get("glass");
  // Uploaded without being drawn, and the decoded copy gone.
  EXPECT_EQ(glass->texture->Surface(), nullptr);
  EXPECT_FALSE(glass->texture->file.empty());

  ahead.Show();
  plain.Show();
  // The glass needs a larger copy than was prepared: a smaller one stands in, nothing is decoded in the
  // frame, and the right one comes within a few frames.
  ahead.Frame();
  EXPECT_EQ(glass->texture->Surface(), nullptr);
  std::shared_ptr<Texture> a, b;
  for (int i = 0; i < 10; ++i) {
    a = ahead.Frame();
    b = plain.Frame();
  }
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(SamePixels(a->Surface(), b->Surface()));
  EXPECT_EQ(glass->texture->Surface(), nullptr);
}

// A prepared picture shown turned: the software screen's own filler reads decoded pixels, so the first
// frames go through SDL while the pixels are decoded again ahead; from then on they stay and our filler
// copies it, drawing what a world without the work ahead draws.
TEST_F(PicturesAhead, APictureShownTurnedGetsItsPremultipliedCopyAndLetsItsPixelsGo) {
  AheadWorld ahead(true), plain(false);
  for (int i = 0; i < 20; ++i) ahead.Frame();
  auto glass = ahead.rt.Service<SpriteLibrary>().Get("glass");
  ASSERT_EQ(glass->texture->Surface(), nullptr);
  for (AheadWorld* world : {&ahead, &plain}) {
    SceneObject& o = world->rt.CreateObject("turned");
    o.transform.SetLocalScale({12, 12, 1});  // drawn larger than its own size: from the full picture
    o.transform.SetLocalEulerAngles({0, 0, 20});
    o.AddComponent<SpriteRenderer>().sprite = world->rt.Service<SpriteLibrary>().Get("glass");
  }
  std::shared_ptr<Texture> a, b;
  for (int i = 0; i < 10; ++i) {
    a = ahead.Frame();
    b = plain.Frame();
  }
  EXPECT_NE(glass->texture->turned, nullptr);
  EXPECT_EQ(glass->texture->Surface(), nullptr);
  EXPECT_EQ(ahead.rt.Service<Renderer>().LastFrame().turnedCopies, 1);
  EXPECT_EQ(plain.rt.Service<Renderer>().LastFrame().turnedCopies, 1);
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(SamePixels(a->Surface(), b->Surface()));
}

// What the loaded scenes show is prepared before the first frame, which then decodes nothing and draws
// what it draws without that.
TEST_F(PicturesAhead, TheFirstFramesPicturesArePreparedBeforeIt) {
  std::shared_ptr<Texture> screens[2];
  for (bool prepared : {true, false}) {
    AheadWorld world(false);
    world.rt.Service<PictureLoader>().SetScene("Here", [] {
      return std::vector<std::string>{"glass", "wall"};
    });
    for (const char* name : {"glass", "wall"})
      world.rt.CreateObject(name).AddComponent<SpriteRenderer>().sprite =
          world.rt.Service<SpriteLibrary>().Get(name);
    if (prepared) world.rt.Service<Renderer>().PrepareFirstFrame();
    screens[prepared] = world.Frame();
    EXPECT_EQ(world.rt.Service<Renderer>().LastFrame().decodes, prepared ? 0 : 2);
  }
  ASSERT_TRUE(screens[0] && screens[1]);
  EXPECT_TRUE(SamePixels(screens[0]->Surface(), screens[1]->Surface()));
}

// An ad's picture is prepared from its request on: a banner whose view is up shows it the frame its ad
// arrives, a rewarded video as soon as it has loaded, and none of them decodes it in that frame.
using AdPicturesAhead = PictureAssets;

TEST_F(AdPicturesAhead, EachAdKindShowsItsPictureOnItsFirstFrameWithoutDecodingIt) {
  SDL_Surface* red = SDL_CreateRGBSurfaceWithFormat(0, 360, 640, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(red, nullptr, SDL_MapRGBA(red->format, 255, 0, 0, 255));
  ASSERT_EQ(IMG_SavePNG(red, Path("red.png").c_str()), 0);
  SDL_FreeSurface(red);
  std::ofstream(root_ / "sprites" / "sprites.txt", std::ios::app) << "red.png,100,0.5,0.5\n";
  const AdRequest request = AdRequest::Builder().Build();
  for (AdPanelKind kind : {AdPanelKind::Banner, AdPanelKind::MediumRectangle, AdPanelKind::Interstitial,
                           AdPanelKind::RewardedVideo}) {
    const std::string_view name = Enum<AdPanelKind>::Name(kind);
    Runtime rt;
    rt.screen.Resize(180, 320);
    auto& ads = rt.Service<AdService>();
    AdSettings settings;
    settings.latency = 0.2;
    ads.Configure(settings);
    ads.SetCreatives(kind, {{"red", "Red", "あか"}});
    ASSERT_TRUE(rt.Service<Renderer>().UseOffscreen());
    std::shared_ptr<BannerView> banner;
    std::shared_ptr<InterstitialAd> interstitial;
    AdSubscription showAtOnce;
    if (kind == AdPanelKind::Banner || kind == AdPanelKind::MediumRectangle) {
      banner = ads.CreateBannerView(
          "/1/1", kind == AdPanelKind::Banner ? AdSize::Banner : AdSize::MediumRectangle, AdPosition::Center);
      banner->LoadAd(request);
    } else if (kind == AdPanelKind::Interstitial) {
      interstitial = ads.CreateInterstitialAd("/1/2");
      interstitial->LoadAd(request);
    } else {
      RewardBasedVideoAd& video = ads.RewardBasedVideo();
      showAtOnce = video.onAdLoaded.Subscribe([&video] { video.Show(); });
      video.LoadAd(request, "/1/3");
    }
    std::optional<AdPanel> shown;
    for (int frame = 0; frame < 60 && !shown; ++frame) {
      if (interstitial && interstitial->IsLoaded()) interstitial->Show();
      rt.Step(1.0f / 60);
      for (const AdPanel& panel : ads.Panels())
        if (panel.kind == kind) shown = panel;
    }
    ASSERT_TRUE(shown) << name;
    EXPECT_EQ(rt.Service<Renderer>().LastFrame().decodes, 0) << name;
    // Inside the picture, clear of the title band and the ad mark (rows count from the top).
    std::shared_ptr<Texture> screen = rt.Service<Renderer>().ReadScreen();
    ASSERT_TRUE(screen);
    const Rect& r = shown->rect;
    const int x = int(r.x + r.width * (kind == AdPanelKind::Banner ? 0.3f : 0.5f));
    const int y = int(float(screen->height) - (r.y + r.height * 0.5f));
    const Uint8* pixel =
        static_cast<const Uint8*>(screen->Surface()->pixels) + y * screen->Surface()->pitch + 4 * x;
    EXPECT_EQ(pixel[0], 255) << name;
    EXPECT_EQ(pixel[1], 0) << name;
    EXPECT_EQ(pixel[2], 0) << name;
  }
}

// A banner covered by its picture stays the same for seconds: it is copied back as it was drawn while it
// does, whatever moves under it, and drawn anew once it changes.
TEST_F(AdPicturesAhead, ACoveredBannerIsCopiedBackUntilItChanges) {
  WritePng("poster.png", 320, 50, 255);
  std::ofstream(root_ / "sprites" / "sprites.txt", std::ios::app) << "poster.png,100,0.5,0.5\n";
  Runtime rt;
  rt.screen.Resize(180, 320);
  auto& camera = rt.CreateObject("Camera").AddComponent<Camera>();
  auto& ads = rt.Service<AdService>();
  ads.SetCreatives(AdPanelKind::Banner, {{"poster", "Fresh fish", "さかな"}});
  auto& renderer = rt.Service<Renderer>();
  ASSERT_TRUE(renderer.UseOffscreen());
  auto banner = ads.CreateBannerView("/1/1", AdSize::Banner, AdPosition::Bottom);
  banner->LoadAd(AdRequest::Builder().Build());
  std::optional<AdPanel> shown;
  for (int frame = 0; frame < 60 && !shown; ++frame) {
    rt.Step(1.0f / 60);
    if (!ads.Panels().empty()) shown = ads.Panels().front();
  }
  ASSERT_TRUE(shown);
  const Rect r = shown->rect;
  ASSERT_GT(r.y + r.height, 0);
  const int top = 320 - int(r.y + r.height), bottom = 320 - int(r.y);
  auto rows = [&](int from, int to) {
    std::shared_ptr<Texture> screen = renderer.ReadScreen();
    const SDL_Surface* s = screen->Surface();
    std::string pixels;
    for (int y = from; y < to; ++y)
      pixels.append(static_cast<const char*>(s->pixels) + y * s->pitch + int(r.x) * 4,
                    std::size_t(r.width) * 4);
    return std::hash<std::string>{}(pixels);
  };
  rt.Step(1.0f / 60);
  const std::size_t drawn = rows(top, bottom);
  // The world under the banner changes colour; the banner is copied back over it.
  camera.backgroundColor = {0.1f, 0.8f, 0.3f, 1};
  rt.Step(1.0f / 60);
  EXPECT_EQ(renderer.LastFrame().adPanelsKept, 1);
  EXPECT_EQ(rows(top, bottom), drawn);
  const std::shared_ptr<Texture> screen = renderer.ReadScreen();
  for (auto [x, y] : {std::pair{int(r.x) - 1, top}, {int(r.x + r.width), bottom - 1}, {90, top - 1}})
    EXPECT_EQ(PixelAt(*screen, x, y), (Rgba{26, 204, 77, 255})) << "beside the banner, at " << x << "," << y;
  // Another title: drawn again.
  ads.SetCreatives(AdPanelKind::Banner, {{"poster", "Tuna today", "まぐろ"}});
  ASSERT_NE(ads.Panels().front().title, shown->title);
  rt.Step(1.0f / 60);
  EXPECT_EQ(renderer.LastFrame().adPanelsKept, 0);
  EXPECT_NE(rows(top, bottom), drawn);
}

}  // namespace
}  // namespace engine::render_test
