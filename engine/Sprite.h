#pragma once
// Textures and sprites: a region of a texture with its pixels per unit and pivot.
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/Screen.h"
#include "engine/world/Bounds.h"

struct SDL_Surface;

namespace engine {

struct TurnedPicture;

struct Texture {
  std::string name;  // file or description, for logs
  int width = 0;
  int height = 0;
  /// Decoded pixels: an SDL_Surface in RGBA32, freed with the texture; the renderer uploads it. Null for
  /// an empty texture, one the renderer made itself, or a picture of `file` not decoded (yet, or again).
  std::shared_ptr<void> pixels;
  /// The picture file the pixels decode from, when they can be let go once uploaded and decoded again.
  std::string file{};
  /// Every pixel is fully opaque: drawn at full opacity it needs no blending (known once decoded).
  bool opaque = false;
  /// For a picture that is not opaque all over (a belt with soft edges, a tray with round corners): a
  /// rectangle of it, in pixels from its top-left, whose pixels all are, so that it is copied without
  /// blending when the picture is shown at its own size; empty when there is none worth it.
  struct Area {
    int x = 0, y = 0, width = 0, height = 0;
  } opaqueArea{};
  /// Drawn turned onto a software screen, whose own filler reads `turned`: the pixels with each colour
  /// times its alpha, in the screen's byte order, made in spare time and kept with the texture;
  /// `turnedHalvings` is the size it is (to be) made at.
  bool drawnTurned = false;
  int turnedHalvings = 0;
  std::shared_ptr<const TurnedPicture> turned{};
  /// The copies of other sizes made before it (a glow that grows and shrinks again): one comes back as
  /// `turned` when its size is wanted again, without decoding the picture once more.
  std::vector<std::shared_ptr<const TurnedPicture>> turnedBefore{};
  /// A soft picture (a glow, a light) shows no loss when each of its texels covers up to two pixels.
  bool soft = false;
  /// Drawn upright onto a software screen at sizes that change from frame to frame, which that screen's
  /// own filler stretches from the decoded pixels: they are kept (decoded again once if gone).
  bool drawnStretched = false;

  SDL_Surface* Surface() const { return static_cast<SDL_Surface*>(pixels.get()); }
  bool IsEmpty() const { return width <= 0 || height <= 0; }
};

struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;
  Rect region;  // in texture pixels, origin at the bottom left
  float pixelsPerUnit = 100;
  glm::vec2 pivot{0.5f, 0.5f};  // 0..1 from the region's bottom left

  /// A sprite of the whole texture (or of `region` when given a non-empty one).
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, glm::vec2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100, Rect region = {}) {
    auto s = std::make_shared<Sprite>();
    if (texture) s->name = texture->name;
    if (region.width <= 0 || region.height <= 0)
      region = texture ? Rect{0, 0, float(texture->width), float(texture->height)} : Rect{};
    s->texture = std::move(texture);
    s->region = region;
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    return s;
  }

  glm::vec2 SizeInUnits() const { return {region.width / pixelsPerUnit, region.height / pixelsPerUnit}; }
  /// The pivot in region pixels.
  glm::vec2 PivotPixels() const { return pivot * glm::vec2(region.width, region.height); }
  /// Local bounds in world units around the pivot (depth 0).
  Bounds LocalBounds() const {
    glm::vec2 size = SizeInUnits();
    glm::vec2 center = (glm::vec2(0.5f) - pivot) * size;
    return {glm::vec3(center, 0), glm::vec3(size, 0)};
  }
  /// The region in texture coordinates 0..1 (x, y from the bottom left); empty for an empty texture.
  Rect UvRect() const {
    if (!texture || texture->IsEmpty()) return {};
    float w = float(texture->width), h = float(texture->height);
    return {region.x / w, region.y / h, region.width / w, region.height / h};
  }
};

}  // namespace engine
