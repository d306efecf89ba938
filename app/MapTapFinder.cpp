/*
 * Finds the control to press next on the map by looking at the live scene, and keeps no state
 * between calls. `NextControl` finds the map, lets `Target` pick a candidate from the dialogs or
 * the stage table, then drops it unless it is usable, clear of ads and first in the UI hit test.
 * `NextTap` turns the surviving control into a screen point. A rejected candidate is not replaced
 * by another, so the answer is then none and the caller has to ask again.
 */
#include "app/MapTapFinder.h"

#include <vector>

#include "engine/ads/AdPanel.h"
#include "engine/ads/AdService.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GlobalParam.h"
#include "game/data/StageData.h"
#include "game/map/MainMap.h"
#include "game/map/MapButton.h"
#include "game/map/MapLoading.h"
#include "game/map/QuestDialog.h"

namespace {

// The scenes are searched in their loaded order and the first map found wins; null while no scene
// holds one.
MainMap* FindMap(engine::Runtime& runtime) {
  for (int i = 0; i < runtime.scenes.SceneCount(); ++i)
    for (engine::SceneObject* root : runtime.scenes.GetSceneAt(i)->RootObjects())
      if (MainMap* map = root->GetComponentInChildren<MainMap>()) return map;
  return nullptr;
}

bool Usable(const engine::Button* control) {
  return control && control->IsActiveAndEnabled() && control->IsInteractable();
}

// The open dialog's start control: a control inside its body other than the cancel control; the body
// itself starts the quest too, when it has no such control.
engine::Button* StartControl(const QuestDialog& dialog) {
  if (!dialog.baseTransform) return nullptr;
  engine::SceneObject& body = dialog.baseTransform->Object();
  for (engine::Button* control : body.GetComponentsInChildren<engine::Button>())
    if (&control->Object() != &body && control != dialog.cancelButton.Get()) return control;
  return body.GetComponent<engine::Button>();
}

engine::Button* Target(MainMap& map) {
  // While the loading screen is up, nothing behind it is offered.
  if (map.mapLoading && map.mapLoading->Object().ActiveInHierarchy()) return nullptr;
  std::vector<MapButton*> buttons = map.canvas->Object().GetComponentsInChildren<MapButton>();
  for (MapButton* button : buttons) {
    QuestDialog* dialog = button->questDialog.Get();
    if (!dialog) continue;
    // The first button that has a dialog decides the result, whatever it is. Stages are looked at
    // only when no button has one, so a dialog that cannot be pressed yet never leads to another
    // stage being chosen.
    if (dialog->isDialog()) return StartControl(*dialog);
    // A bubble whose button is off is already opening.
    auto* control = button->GetComponent<engine::Button>();
    if (!control || !control->Enabled()) return nullptr;
    return dialog->baseTransform ? dialog->baseTransform->GetComponent<engine::Button>() : nullptr;
  }
  StageData* stages = GlobalParam::stageData();
  if (!stages) return nullptr;
  // Rows form the outer loop so that the table's order decides, not the order of the buttons in
  // the scene: with rows A, B and buttons B, A, an interactable A is returned.
  for (const auto& [type, row] : stages->Rows())
    for (MapButton* button : buttons) {
      if (button->stageCell != row) continue;
      auto* control = button->GetComponent<engine::Button>();
      if (control && control->interactable) return control;
    }
  return nullptr;
}

// A press there would go to an ad on screen instead of the game.
bool UnderAnAd(engine::Runtime& runtime, glm::vec2 point) {
  engine::AdService* ads = runtime.FindService<engine::AdService>();
  if (!ads) return false;
  for (const engine::AdPanel& panel : ads->Panels()) {
    const engine::Rect& r = panel.rect;
    // Left and bottom edges belong to the panel, the far ones do not: with x 0 and width 100, 0 is
    // covered and 100 is not.
    if (point.x >= r.x && point.x < r.x + r.width && point.y >= r.y && point.y < r.y + r.height) return true;
  }
  return false;
}

glm::vec2 Centre(const engine::Button& control) {
  auto* rect = control.GetComponent<engine::RectTransform>();
  if (!rect) return glm::vec2(-1);
  engine::Rect r = rect->ScreenRect();
  return {r.x + r.width / 2, r.y + r.height / 2};
}

}  // namespace

namespace app {

engine::Button* MapTapFinder::NextControl(engine::Runtime& runtime) {
  MainMap* map = FindMap(runtime);
  if (!map || !map->canvas) return nullptr;
  engine::Button* control = Target(*map);
  if (!Usable(control)) return nullptr;
  glm::vec2 point = Centre(*control);
  if (UnderAnAd(runtime, point)) return nullptr;
  std::vector<engine::UiRaycastResult> hits = runtime.Service<engine::EventSystem>().RaycastAll(point);
  // Only the first hit counts. If it belongs to something else, the press would not reach this
  // control.
  if (hits.empty() || engine::EventSystem::ButtonOf(hits.front()) != control) return nullptr;
  return control;
}

std::optional<glm::vec2> MapTapFinder::NextTap(engine::Runtime& runtime) {
  engine::Button* control = NextControl(runtime);
  if (!control) return std::nullopt;
  return Centre(*control);
}

}  // namespace app
