/*
 * Works out the rectangle size that shows a sprite at its own size, and the area it covers when
 * its aspect is kept.
 */
#include "engine/ui/Image.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetNativeSize() {
  if (!sprite) return;
  RectTransform& rt = RectTransform::Of(Object());
  Canvas* canvas = rt.GetCanvas();
  float referencePpu = canvas ? canvas->referencePixelsPerUnit : 100;
  // A sprite 200 pixels wide at 50 pixels per unit, with a reference of 100, becomes 400 units
  // wide.
  float scale = referencePpu / sprite->pixelsPerUnit;
  // With the anchors together the parent's size drops out, so the size delta below is the whole
  // size.
  rt.SetAnchors(rt.AnchorMin(), rt.AnchorMin());
  rt.SetSizeDelta(glm::vec2(sprite->region.width, sprite->region.height) * scale);
}

Rect Image::DrawRect() const {
  RectTransform* rt = GetRectTransform();
  if (!rt) return {};
  Rect r = rt->LocalRect();
  if (!preserveAspect || !sprite || sprite->region.width <= 0 || sprite->region.height <= 0 || r.width <= 0 ||
      r.height <= 0)
    return r;
  float spriteAspect = sprite->region.width / sprite->region.height;
  float rectAspect = r.width / r.height;
  glm::vec2 pivot = rt->Pivot();
  // The pivot shares out the spare space: a 2:1 sprite in a 100 x 100 rectangle is 50 high, and a
  // pivot y of 0.5 leaves 25 below it.
  if (spriteAspect > rectAspect) {
    float h = r.width / spriteAspect;
    return {r.x, r.y + (r.height - h) * pivot.y, r.width, h};
  }
  float w = r.height * spriteAspect;
  return {r.x + (r.width - w) * pivot.x, r.y, w, r.height};
}

}  // namespace engine
