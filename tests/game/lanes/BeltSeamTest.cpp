// The shipped belts drawn at the phone sizes the game is made for: where two tiles of a belt meet, the
// belt goes on without a gap, whatever way it has scrolled.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/SpriteRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "game/lanes/LaneMain.h"
#include "game/lanes/LanePicture.h"
#include "game/play/PlayWorld.h"
#include "support/Shots.h"

namespace {

using play_flow_test::PlayWorld;

// Opaque magenta. Each channel is 0 or 255, so it turns into exactly 0 or 1 for the camera, and
// the screen's pixels can be compared with it for equality.
constexpr SDL_Color kGap{255, 0, 255, 255};

// Goes through the root objects of every loaded scene, depth first, so a parent comes before its
// children.
std::vector<engine::SceneObject*> AllObjects(engine::Runtime& rt) {
  std::vector<engine::SceneObject*> out;
  // A lambda can't name itself, so it receives itself as `self`; the recursion also needs the
  // written return type.
  auto walk = [&out](auto& self, engine::SceneObject& o) -> void {
    out.push_back(&o);
    for (engine::SceneObject* child : o.Children()) self(self, *child);
  };
  for (int i = 0; i < rt.scenes.SceneCount(); ++i)
    for (engine::SceneObject* root : rt.scenes.GetSceneAt(i)->RootObjects()) walk(walk, *root);
  return out;
}

/// Draws only the belts, over a colour that nothing in the game has, and returns the screen.
std::shared_ptr<engine::Texture> DrawBeltsAlone(engine::Runtime& rt, const std::vector<LanePicture*>& belts,
                                                const std::string& shot = "") {
  std::vector<engine::SceneObject*> beltObjects;
  for (LanePicture* belt : belts) beltObjects.push_back(belt->Picture());
  // Holds only components that were enabled, so that switching them back on at the end doesn't
  // wake one the game had turned off.
  std::vector<engine::Component*> hidden;
  for (engine::SceneObject* o : AllObjects(rt)) {
    bool isBelt = false;
    // The picture object and everything below it stay visible, so tiles that hang under it as
    // children are drawn too.
    for (engine::SceneObject* b : beltObjects) isBelt = isBelt || o == b || o->IsDescendantOf(*b);
    if (isBelt) continue;
    for (auto* r : o->GetComponents<engine::SpriteRenderer>())
      if (r->Enabled()) hidden.push_back(r);
    for (auto* c : o->GetComponents<engine::Canvas>())
      if (c->Enabled()) hidden.push_back(c);
  }
  for (engine::Component* c : hidden) c->SetEnabled(false);
  engine::Camera* camera = engine::Camera::Main(rt);
  const glm::vec4 background = camera->backgroundColor;
  camera->backgroundColor = {kGap.r / 255.0f, kGap.g / 255.0f, kGap.b / 255.0f, 1};
  engine::Renderer& renderer = rt.Service<engine::Renderer>();
  renderer.DrawFrame();
  if (!shot.empty()) test_support::SaveShot(rt, shot);
  // The caller goes on stepping the same world and calls this again, so the background and the
  // hidden components must be as they were before the next frames run.
  camera->backgroundColor = background;
  for (engine::Component* c : hidden) c->SetEnabled(true);
  return renderer.ReadScreen();
}

struct ScreenSize {
  int width, height;
};

class BeltSeam : public testing::TestWithParam<ScreenSize> {};

TEST_P(BeltSeam, TilesMeetWithoutAGap) {
  const ScreenSize size = GetParam();
  PlayWorld w;
  w.rt.screen.Resize(size.width, size.height);
  ASSERT_TRUE(w.rt.Service<engine::Renderer>().UseOffscreen());
  w.StartPlay();
  std::vector<LanePicture*> belts;
  for (engine::SceneObject* o : AllObjects(w.rt))
    if (o->GetComponent<LaneMain>())
      if (auto* picture = o->GetComponent<LanePicture>()) belts.push_back(picture);
  ASSERT_EQ(belts.size(), 2u);

  // Enough frames for the belts to scroll through a whole tile at every fraction of a pixel.
  for (int frame = 0; frame < 120; frame += 7) {
    w.Frames(7);
    std::shared_ptr<engine::Texture> screen =
        DrawBeltsAlone(w.rt, belts, frame == 0 ? "belts-" + std::to_string(size.width) : "");
    ASSERT_TRUE(screen);
    const SDL_Surface* s = screen->Surface();
    for (LanePicture* belt : belts) {
      // The belt is probed along the one pixel row through the centre of its tile, since any gap
      // between two tiles crosses that row.
      const glm::vec3 centre = belt->Picture()->transform.TransformPoint(belt->tilePosition);
      const glm::vec3 at = engine::Camera::Main(w.rt)->WorldToScreenPoint(centre);
      // Screen points count up from the bottom, surface rows down from the top. On a 960 high
      // screen, y = 480 becomes row 960 - 1 - 480 = 479.
      const int row = size.height - 1 - static_cast<int>(at.y);
      ASSERT_GE(row, 0);
      ASSERT_LT(row, size.height);
      int gaps = 0;
      for (int x = 0; x < size.width; ++x) {
        // Rows are `pitch` bytes apart, which may be more than width * 4, and a pixel takes 4
        // bytes. Alpha is left out of the comparison.
        const auto* p = static_cast<const uint8_t*>(s->pixels) + row * s->pitch + x * 4;
        gaps += p[0] == kGap.r && p[1] == kGap.g && p[2] == kGap.b;
      }
      EXPECT_EQ(gaps, 0) << belt->Object().name << " at " << size.width << "x" << size.height << ", frame "
                         << frame;
    }
  }
}

// All three are 9:16, so the same view is drawn at different pixel densities and the seams fall on
// different fractions of a pixel.
INSTANTIATE_TEST_SUITE_P(PhoneScreens, BeltSeam,
                         testing::Values(ScreenSize{540, 960}, ScreenSize{1080, 1920},
                                         ScreenSize{1440, 2560}));

}  // namespace
