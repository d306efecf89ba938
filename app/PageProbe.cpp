/*
 * Writes the current game state as one JSON string, built by hand in a stream and read afresh from
 * the runtime on each call, so nothing is kept between calls. The general facts come first, then
 * what depends on a running play, found through the object named "Sequence". A part whose object
 * is missing leaves its key out instead of writing null, so a reader has to test for the key.
 * Positions go through the caller's conversion just before they are written.
 */
#include "app/PageProbe.h"

#include <optional>
#include <sstream>

#include "app/MapTapFinder.h"
#include "engine/Camera.h"
#include "engine/PrefStore.h"
#include "engine/anim/StateMachine.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/data/SushiDataCell.h"
#include "game/lanes/LaneFolder.h"
#include "game/lanes/LaneMain.h"
#include "game/lanes/LaneNext.h"
#include "game/play/ControlSequence.h"
#include "game/play/MenuManager.h"
#include "game/play/MyScore.h"
#include "game/units/UnitSushi.h"

namespace app {
namespace {

// Wraps text as a JSON string: quotes and backslashes get a backslash in front, and control
// characters are dropped. The cast to unsigned matters where char is signed, since the bytes of
// non-ASCII UTF-8 text would otherwise compare as negative and be dropped too.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) >= 0x20) out += c;
  }
  return out + "\"";
}

std::string Point(glm::vec2 p) {
  std::ostringstream out;
  out << "[" << p.x << "," << p.y << "]";
  return out.str();
}

}  // namespace

// toPage must be callable, as it is used without a test; frameMs may be null.
std::string PageProbe::Describe(engine::Runtime& rt, const ToPage& toPage, long frames,
                                const std::vector<float>* frameMs) {
  std::ostringstream out;
  out << "{\"frames\":" << frames << ",\"paused\":" << (rt.app.IsPaused() ? "true" : "false")
      << ",\"screen\":[" << rt.screen.width << "," << rt.screen.height << "]";
  out << ",\"scenes\":[";
  for (int i = 0; i < rt.scenes.SceneCount(); ++i)
    out << (i ? "," : "") << Quoted(rt.scenes.GetSceneAt(i)->Name());
  out << "],\"prefs\":{";
  bool first = true;
  for (const auto& [key, value] : rt.Prefs().All()) {
    out << (first ? "" : ",") << Quoted(key) << ":" << value;
    first = false;
  }
  out << "}";
  if (std::optional<glm::vec2> tap = MapTapFinder::NextTap(rt)) out << ",\"mapTap\":" << Point(toPage(*tap));

  engine::SceneObject* sequence = rt.Find("Sequence");
  ControlSequence* play = sequence ? sequence->GetComponent<ControlSequence>() : nullptr;
  engine::Camera* camera = engine::Camera::Main(rt);
  if (play) {
    if (MyScore* score = play->score.Get()) out << ",\"score\":" << score->score;
    auto* machine = play->GetComponent<engine::StateMachine>();
    // Both states count as the end of a play: the result itself and the unlock.
    const bool result = machine && (machine->IsInState("Result") || machine->IsInState("Get"));
    out << ",\"result\":" << (result ? "true" : "false");
    // The result and the unlock are left by a tap anywhere; this one is clear of every control.
    if (result) out << ",\"resultTap\":" << Point(toPage({rt.screen.width / 2.0f, rt.screen.height * 0.35f}));
    // An open menu of the play: its controls, and which of them cancels (the offer of extra time's "no").
    for (std::size_t i = 0; i < play->menuArray.size(); ++i) {
      MenuManager* menu = play->menuArray[i].Get();
      // The slot's index is the menu's type, so empty and hidden slots are skipped without
      // renumbering the rest.
      if (!menu || !menu->Object().ActiveInHierarchy()) continue;
      const auto type = static_cast<ControlSequence::MenuType>(i);
      out << ",\"menu\":" << Quoted(std::string(engine::Enum<ControlSequence::MenuType>::Name(type)));
      out << ",\"menuButtons\":[";
      bool firstButton = true;
      for (engine::Button* control : menu->Object().GetComponentsInChildren<engine::Button>()) {
        auto* rect = control->GetComponent<engine::RectTransform>();
        if (!rect || !control->Object().ActiveInHierarchy()) continue;
        // The tap point is the rectangle's centre: one at (100, 200) sized 80 by 40 gives (140,
        // 220) before the conversion.
        const engine::Rect r = rect->ScreenRect();
        out << (firstButton ? "" : ",")
            << "{\"at\":" << Point(toPage({r.x + r.width / 2, r.y + r.height / 2}))
            << ",\"cancel\":" << (control == menu->cancelButton.Get() ? "true" : "false") << "}";
        firstButton = false;
      }
      out << "]";
      // Stops at the first open menu, which keeps "menu" and "menuButtons" from appearing twice in
      // the object.
      break;
    }
    LaneFolder* lanes = play->laneFolder.Get();
    LaneNext* hand = lanes ? lanes->laneNext.Get() : nullptr;
    UnitSushi* front = hand && hand->Object().ActiveInHierarchy() && hand->Object().ChildCount() > 0
                           ? hand->Object().GetChild(0)->GetComponent<UnitSushi>()
                           : nullptr;
    // The front unit is the hand's first child. Without it, its data cell or a camera to project
    // with, neither "front" nor "targets" is written.
    if (front && front->sushiCell && camera) {
      auto screenOf = [&](engine::SceneObject& obj) {
        return toPage(glm::vec2(camera->WorldToScreenPoint(obj.transform.Position())));
      };
      out << ",\"front\":" << Point(screenOf(front->Object())) << ",\"targets\":[";
      bool firstTarget = true;
      // The view's corners are in world units, like the unit positions tested against them below.
      const glm::vec2 low = camera->ViewMin(), high = camera->ViewMax();
      for (engine::SceneObject* lane : lanes->Object().Children()) {
        if (!lane->GetComponent<LaneMain>() || !lane->ActiveInHierarchy()) continue;
        for (engine::SceneObject* obj : lane->Children()) {
          auto* unit = obj->GetComponent<UnitSushi>();
          // Units are matched by the type in their data cell, so two units with different cells of
          // one type still match.
          if (!unit || !unit->sushiCell || unit->sushiCell->type != front->sushiCell->type) continue;
          const glm::vec3 p = obj->transform.Position();
          // Well inside the view, so that it is still there when a drag reaches it.
          if (p.x < low.x + 1.5f || p.x > high.x - 1.5f || p.y < low.y || p.y > high.y) continue;
          out << (firstTarget ? "" : ",") << Point(screenOf(*obj));
          firstTarget = false;
        }
      }
      out << "]";
    }
  }
  // A null pointer leaves the key out, while an empty list writes an empty array.
  if (frameMs) {
    out << ",\"frameMs\":[";
    for (std::size_t i = 0; i < frameMs->size(); ++i) out << (i ? "," : "") << (*frameMs)[i];
    out << "]";
  }
  out << "}";
  return out.str();
}

}  // namespace app
