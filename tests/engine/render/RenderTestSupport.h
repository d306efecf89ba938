#pragma once
// A small drawn world for pixel checks: a 100 x 100 offscreen screen seen by a main camera at 10 pixels per
// world unit (the origin at the screen's centre), and solid-colour sprites.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <string>

#include "engine/Camera.h"
#include "engine/SpriteRenderer.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"

namespace engine::render_test {

struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Rgba&, const Rgba&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
  }
};

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kWhite{255, 255, 255, 255};

/// A texture of `width` x `height` pixels: the left half `left`, the right half `right`.
inline std::shared_ptr<Texture> SolidTexture(int width, int height, Rgba left, Rgba right) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < height; ++y) {
    auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < width; ++x) {
      Rgba c = x < width / 2 ? left : right;
      row[x * 4 + 0] = uint8_t(c.r);
      row[x * 4 + 1] = uint8_t(c.g);
      row[x * 4 + 2] = uint8_t(c.b);
      row[x * 4 + 3] = uint8_t(c.a);
    }
  }
  auto t = std::make_shared<Texture>();
  t->name = "solid";
  t->width = width;
  t->height = height;
  t->pixels = std::shared_ptr<void>(s, [](void* p) { SDL_FreeSurface(static_cast<SDL_Surface*>(p)); });
  return t;
}

/// A pixel of an RGBA32 texture, (x, y) from its top-left corner.
inline Rgba PixelAt(const Texture& t, int x, int y) {
  const SDL_Surface* s = t.Surface();
  const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

/// How many rows of two surfaces of one size and layout hold other bytes.
inline int RowsThatDiffer(const SDL_Surface* a, const SDL_Surface* b) {
  int differ = 0;
  for (int y = 0; y < a->h; ++y)
    differ += std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                          static_cast<const Uint8*>(b->pixels) + y * b->pitch, std::size_t(a->w) * 4) != 0;
  return differ;
}

inline bool Near(Rgba a, Rgba b, int tolerance = 8) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

class DrawnWorld : public testing::Test {
 protected:
  static constexpr int kScreen = 100;

  void SetUp() override {
    rt.screen.Resize(kScreen, kScreen);
    SceneObject& cam = rt.CreateObject("Main Camera");
    cam.transform.SetPosition({0, 0, -10});
    camera = &cam.AddComponent<Camera>();
    camera->isMain = true;
    camera->orthographicSize = 5;
    camera->backgroundColor = {0, 0, 1, 1};
    renderer = &rt.Service<Renderer>();
    ASSERT_TRUE(renderer->UseOffscreen());
  }

  /// A 2 x 2 unit sprite (20 x 20 pixels at 10 pixels per unit).
  SpriteRenderer& AddSprite(const std::string& name, Rgba left, Rgba right, glm::vec3 position,
                            int order = 0) {
    SceneObject& o = rt.CreateObject(name);
    o.transform.SetPosition(position);
    auto& sr = o.AddComponent<SpriteRenderer>();
    sr.sprite = Sprite::Create(SolidTexture(20, 20, left, right), {0.5f, 0.5f}, 10);
    sr.sortingOrder = order;
    return sr;
  }

  /// Steps one frame and reads the screen.
  std::shared_ptr<Texture> Frame() {
    rt.Step(1.0f / 60);
    return renderer->ReadScreen();
  }

  Runtime rt;
  Camera* camera = nullptr;
  Renderer* renderer = nullptr;
};

}  // namespace engine::render_test
