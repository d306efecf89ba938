#include "game/presentation/SetCanvasBounds.h"

#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"

void SetCanvasBounds::Start() { panel = GetComponent<engine::RectTransform>(); }

void SetCanvasBounds::Update() {
  const engine::Rect& area = Rt().screen.safeArea;
  if (!(area == lastSafeArea)) ApplySafeArea(area);
}

void SetCanvasBounds::ApplySafeArea(engine::Rect area) {
  const engine::Screen& screen = Rt().screen;
  float w = float(screen.width), h = float(screen.height);
  if (engine::RectTransform* rect = panel.Get(); rect && w > 0 && h > 0) {
    glm::vec2 min = rect->AnchorMin(), max = rect->AnchorMax();
    min.x = area.x / w;
    max.x = (area.x + area.width) / w;
    if (!ignoreBottom) {
      min.y = area.y / h;
      max.y = (area.y + area.height) / h;
    }
    rect->SetAnchors(min, max);
    // Recorded only once applied: a screen without a size yet gets the area when it has one.
    lastSafeArea = area;
  }
}
