/*
 * Plays the game through scripted finger events, deciding once per frame. Step first gives the
 * screens around the board their turn (ads, map, collection, reward offer, result) and goes on to
 * the board when none of them acted or waits. There a cycle runs: Look picks a target, Drag leads
 * the finger to it, Settle waits for the hand to change. Unit speeds come from the difference
 * between the last two looks, previous_ and seen_, so those must fall in neighbouring frames.
 * Taps, swipes and drags share one finger, and tapWait_ holds back new decisions until a queued
 * gesture has played out.
 */
#include "app/AutoPlayer.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "app/MapTapFinder.h"
#include "engine/Camera.h"
#include "engine/SpriteRenderer.h"
#include "engine/ads/AdService.h"
#include "engine/anim/StateMachine.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "game/collection/CollectionCell.h"
#include "game/collection/CollectionDetail.h"
#include "game/collection/CollectionManager.h"
#include "game/lanes/LaneFolder.h"
#include "game/lanes/LaneMain.h"
#include "game/lanes/LaneNext.h"
#include "game/map/MainMap.h"
#include "game/play/ControlSequence.h"
#include "game/play/MenuManager.h"
#include "game/units/UnitSushi.h"

namespace app {
namespace {

constexpr int kFinger = 0;
// Frames between taps around the play, and how long a result or unlock is looked at before the tap.
constexpr int kTapPause = 20;
constexpr int kScreenLook = 90;
// A swipe over the board: this many frames, across this fraction of the screen's width.
constexpr int kSwipeFrames = 10;
constexpr float kSwipeReach = 0.6f;
// Frames on the map without a reachable collection button before the visit is given up. The count
// is not reset in between.
constexpr int kVisitPatience = 600;

template <class T>
T* FindInScenes(engine::Runtime& runtime) {
  for (int i = 0; i < runtime.scenes.SceneCount(); ++i)
    for (engine::SceneObject* root : runtime.scenes.GetSceneAt(i)->RootObjects())
      if (T* found = root->GetComponentInChildren<T>()) return found;
  return nullptr;
}

glm::vec2 Centre(const engine::RectTransform& rect) {
  const engine::Rect r = rect.ScreenRect();
  return {r.x + r.width / 2, r.y + r.height / 2};
}

// The control's centre, when a press there reaches it.
std::optional<glm::vec2> Reachable(engine::Runtime& runtime, engine::Button* control) {
  if (!control || !control->IsActiveAndEnabled() || !control->IsInteractable()) return std::nullopt;
  auto* rect = control->GetComponent<engine::RectTransform>();
  if (!rect) return std::nullopt;
  const glm::vec2 at = Centre(*rect);
  // The first hit must belong to this very button. With something else in front of it the tap is
  // withheld instead of landing on the wrong control.
  std::vector<engine::UiRaycastResult> hits = runtime.Service<engine::EventSystem>().RaycastAll(at);
  if (hits.empty() || engine::EventSystem::ButtonOf(hits.front()) != control) return std::nullopt;
  return at;
}

bool IsConveyor(const engine::SceneObject& lane) {
  return lane.GetComponent<LaneMain>() && lane.ActiveInHierarchy();
}

// Joins the boxes of the enabled renderers that have a sprite. Without one it returns false and
// leaves `out` untouched.
bool VisibleBounds(const engine::SceneObject& unit, std::vector<engine::SpriteRenderer*>& renderers,
                   engine::Bounds& out) {
  bool any = false;
  unit.GetComponentsInChildren(renderers);
  for (engine::SpriteRenderer* r : renderers) {
    if (!r->Enabled() || !r->sprite) continue;
    engine::Bounds b = r->WorldBounds();
    // The first box is taken as it is, because `out` may still hold an earlier unit's bounds.
    // Boxes from (0, 0) to (2, 1) and from (1, -1) to (3, 1) join to (0, -1) to (3, 1).
    out = any ? engine::Bounds::FromMinMax(glm::min(out.Min(), b.Min()), glm::max(out.Max(), b.Max())) : b;
    any = true;
  }
  return any;
}

}  // namespace

// The runtime and its scripted source are held by reference, so both must outlive the player. The
// generator uses the low 32 bits of the seed: seeds that differ above them choose alike.
AutoPlayer::AutoPlayer(engine::Runtime& runtime, Settings settings)
    : runtime_(runtime),
      settings_(settings),
      source_(runtime.Service<engine::Input>().UseScriptedSource()),
      random_(static_cast<std::mt19937::result_type>(settings.seed)) {
  source_.SetTouchSupported(true);
}

// The name lookup runs only while the kept handle gives nothing, so a new play is picked up by
// itself. Null means that no play is on.
ControlSequence* AutoPlayer::FindPlay() {
  if (ControlSequence* play = play_.Get()) return play;
  if (engine::SceneObject* obj = runtime_.Find("Sequence")) play_ = obj->GetComponent<ControlSequence>();
  return play_.Get();
}

glm::vec2 AutoPlayer::ToScreen(glm::vec3 world) const {
  engine::Camera* camera = engine::Camera::Main(runtime_);
  return camera ? glm::vec2(camera->WorldToScreenPoint(world)) : glm::vec2(world);
}

// Begins a drag that stays down until Release. pressAt_ is kept as the start of the finger's path
// and as the place where a broken-off drag is lifted.
void AutoPlayer::Press(glm::vec2 screen) {
  source_.Push(engine::InputEvent::FingerDown(kFinger, screen));
  pressAt_ = fingerAt_ = screen;
  down_ = true;
}

void AutoPlayer::MoveTo(glm::vec2 screen) {
  source_.Push(engine::InputEvent::FingerMove(kFinger, screen));
  fingerAt_ = screen;
}

void AutoPlayer::Release(glm::vec2 screen) {
  source_.Push(engine::InputEvent::FingerUp(kFinger, screen));
  fingerAt_ = screen;
  down_ = false;
}

// The front unit is the hand's first child. Null covers a missing or inactive hand, an empty one
// and a first child that is no unit.
UnitSushi* AutoPlayer::FrontUnit(ControlSequence& play) const {
  LaneFolder* lanes = play.laneFolder.Get();
  LaneNext* hand = lanes ? lanes->laneNext.Get() : nullptr;
  if (!hand || !hand->Object().ActiveInHierarchy() || hand->Object().ChildCount() == 0) return nullptr;
  return hand->Object().GetChild(0)->GetComponent<UnitSushi>();
}

bool AutoPlayer::WhollyInView(const engine::SceneObject& unit, glm::vec2 low, glm::vec2 high,
                              engine::Bounds& bounds) {
  if (!unit.GetComponent<UnitSushi>() || !VisibleBounds(unit, renderers_, bounds)) return false;
  const glm::vec3 lo = bounds.Min(), hi = bounds.Max();
  // Touching the edge still counts as in view: with a view from x = -5 to 5, a unit from -5 to -4
  // passes and one from -5.1 does not.
  return !(lo.x < low.x || lo.y < low.y || hi.x > high.x || hi.y > high.y);
}

void AutoPlayer::LookAtConveyors(ControlSequence& play) {
  // Swapped before the early return below, so that the last look becomes previous_ in either case.
  // The two vectors trade their storage, which saves allocating for each look.
  previous_.swap(seen_);
  seen_.clear();
  engine::Camera* camera = engine::Camera::Main(runtime_);
  LaneFolder* lanes = play.laneFolder.Get();
  if (!camera || !lanes) return;
  const glm::vec2 low = camera->ViewMin(), high = camera->ViewMax();
  for (engine::SceneObject* lane : lanes->Object().WalkChildren()) {
    if (!IsConveyor(*lane)) continue;
    for (engine::SceneObject* unit : lane->WalkChildren())
      if (engine::Bounds bounds; WhollyInView(*unit, low, high, bounds))
        seen_.push_back({unit, bounds.center});
  }
}

// Makes the look's tests for one unit from the unit upwards, so a drag need not walk the belts. A
// target that is being destroyed, or has left the conveyors, gives no centre and ends the drag.
std::optional<glm::vec3> AutoPlayer::OnConveyor(ControlSequence& play, const engine::SceneObject& unit) {
  engine::Camera* camera = engine::Camera::Main(runtime_);
  LaneFolder* lanes = play.laneFolder.Get();
  const engine::SceneObject* lane = unit.Parent();
  if (!camera || !lanes || unit.IsPendingDestroy() || !lane || lane->IsPendingDestroy() ||
      lane->Parent() != &lanes->Object() || !IsConveyor(*lane))
    return std::nullopt;
  engine::Bounds bounds;
  if (!WhollyInView(unit, camera->ViewMin(), camera->ViewMax(), bounds)) return std::nullopt;
  return bounds.center;
}

// Predicts the unit's place from its movement between the last two looks; one missing from the
// earlier look is taken to stand still. With 7 frames, a unit at x = 3 that moved by 0.1 is
// expected at 3.7 and needs a right edge beyond 4.9.
bool AutoPlayer::StaysInView(const Seen& seen, int frames) const {
  engine::Camera* camera = engine::Camera::Main(runtime_);
  if (!camera) return false;
  glm::vec3 velocity(0);
  for (const Seen& before : previous_)
    if (before.unit == seen.unit) velocity = seen.center - before.center;
  const glm::vec3 later = seen.center + velocity * static_cast<float>(frames);
  // Half a unit of room, so that the unit is still wholly in view when the finger lifts.
  constexpr float kRoom = 1.2f;
  return later.x - kRoom > camera->ViewMin().x && later.x + kRoom < camera->ViewMax().x;
}

// The result points into seen_ and is valid until the next look changes that vector; the caller
// copies the unit's handle out of it.
const AutoPlayer::Seen* AutoPlayer::ChooseTarget(UnitSushi& front, bool wrong) const {
  const glm::vec3 from = front.Object().transform.Position();
  const Seen* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const Seen& seen : seen_) {
    engine::SceneObject* obj = seen.unit.Get();
    auto* unit = obj ? obj->GetComponent<UnitSushi>() : nullptr;
    if (!unit || !unit->sushiCell || !front.sushiCell) continue;
    // Keeps equal kinds when `wrong` is false and different kinds when it is true. For kinds 2 and
    // 3 the inner test is true, so the unit is skipped in a right drag and kept in a wrong one.
    if ((unit->sushiCell->type != front.sushiCell->type) != wrong) continue;
    // One frame more than the drag takes, so a unit about to leave the view as the finger lifts is
    // not chosen.
    if (!StaysInView(seen, settings_.moveFrames + 1)) continue;
    const float distance = glm::distance(glm::vec2(from), glm::vec2(seen.center));
    if (distance < bestDistance) {
      bestDistance = distance;
      best = &seen;
    }
  }
  return best;
}

// The release is queued with the press and needs no later call. down_ stays as it is, since that
// flag belongs to drags.
void AutoPlayer::Tap(glm::vec2 screen) {
  source_.Push(engine::InputEvent::FingerDown(kFinger, screen));
  source_.Queue(1, engine::InputEvent::FingerUp(kFinger, screen));
  tapWait_ = kTapPause;
}

void AutoPlayer::Swipe(glm::vec2 from, glm::vec2 to) {
  source_.Push(engine::InputEvent::FingerDown(kFinger, from));
  // The steps are even: from x = 200 to 800 the finger is at 260 after one frame and at 800 after
  // ten, and lifts there in the eleventh.
  for (int i = 1; i <= kSwipeFrames; ++i)
    source_.Queue(i, engine::InputEvent::FingerMove(kFinger, from + (to - from) * (float(i) / kSwipeFrames)));
  source_.Queue(kSwipeFrames + 1, engine::InputEvent::FingerUp(kFinger, to));
  // Twelve frames of waiting outlast the release queued eleven frames ahead, so the next gesture
  // cannot start with the finger still down.
  tapWait_ = kSwipeFrames + 2;
}

// False hands the frame to the map's tapper. The loaded scenes tell where the visit stands: a
// CollectionManager means the collection is up, and a MainMap after that means the visit is over.
bool AutoPlayer::StepCollectionVisit() {
  if (visit_ == Visit::Waiting || visit_ == Visit::Done) return false;
  if (CollectionManager* collection = FindInScenes<CollectionManager>(runtime_))
    return StepOnCollection(*collection);
  if (visit_ != Visit::Open) {
    // Back from the collection: the visit is over.
    if (FindInScenes<MainMap>(runtime_)) visit_ = Visit::Done;
    return visit_ != Visit::Done;
  }
  MainMap* map = FindInScenes<MainMap>(runtime_);
  if (!map || !map->canvas) return false;
  engine::SceneObject* button = map->canvas->Object().FindChild("SafeArea/Collection");
  std::optional<glm::vec2> at =
      Reachable(runtime_, button ? button->GetComponent<engine::Button>() : nullptr);
  // The visit stays Open after the tap and moves on once the collection is found, so a tap without
  // effect is repeated after the pause.
  if (at) {
    Tap(*at);
    return true;
  }
  // The map's buttons set themselves up in its first frames; a button that never comes ends the visit.
  if (++visitWait_ > kVisitPatience) visit_ = Visit::Done;
  return visit_ != Visit::Done;
}

bool AutoPlayer::StepOnCollection(CollectionManager& collection) {
  engine::ScrollList* list = collection.myScroller.Get();
  if (!list || !list->IsActiveAndEnabled()) return true;
  // Ends are tested and swipes begun only at rest; while the list still glides, its position says
  // nothing about where it will stop.
  const bool still = !list->IsDragging() && list->Velocity() == 0;
  const float width = static_cast<float>(runtime_.screen.width);
  const glm::vec2 middle(width / 2, runtime_.screen.height / 2.0f);
  // Half the swipe to either side of the middle: on a screen 1000 wide, reach is 300 and the
  // finger runs between 200 and 800.
  const glm::vec2 reach(width * kSwipeReach / 2, 0);
  switch (visit_) {
    case Visit::Open:
      visit_ = Visit::ToFarEnd;
      return true;
    case Visit::ToFarEnd:
      // The board opens at its top end, on the right; its bottom end is at scroll position 0.
      if (!still) return true;
      if (list->ScrollPosition() <= 0) {
        visit_ = Visit::ToTopEnd;
        return true;
      }
      Swipe(middle - reach, middle + reach);
      return true;
    case Visit::ToTopEnd:
      if (!still) return true;
      if (list->ScrollPosition() >= list->ScrollRange()) {
        visit_ = Visit::Detail;
        return true;
      }
      Swipe(middle + reach, middle - reach);
      return true;
    case Visit::Detail: {
      CollectionDetail* detail = collection.detailFolder.Get();
      // The open detail moves the visit on, not the tap that asked for it. Until it shows, each
      // turn looks for a cell to tap again.
      if (detail && detail->Object().ActiveInHierarchy()) {
        visit_ = Visit::CloseDetail;
        tapWait_ = kScreenLook;  // a look at the detail
        return true;
      }
      // An owned kind: a panel with its sushi whose control opens the detail.
      for (engine::ScrollListCell* view : list->ActiveCellViews()) {
        auto* cell = dynamic_cast<CollectionCell*>(view);
        engine::Button* control = cell ? cell->Object().GetComponentInChildren<engine::Button>() : nullptr;
        // A control without listeners would open nothing, so its cell is passed over like one
        // without a sushi.
        if (!cell || !cell->unitSushi || !control || control->onClick.ListenerCount() == 0) continue;
        auto* rect = control->GetComponent<engine::RectTransform>();
        const engine::Rect r = rect ? rect->ScreenRect() : engine::Rect{};
        // Cells cut off by the left or right edge are skipped, as the board may show them only in
        // part.
        if (r.x < 0 || r.x + r.width > width) continue;
        if (std::optional<glm::vec2> at = Reachable(runtime_, control)) {
          Tap(*at);
          return true;
        }
      }
      return true;
    }
    case Visit::CloseDetail: {
      CollectionDetail* detail = collection.detailFolder.Get();
      if (!detail || !detail->Object().ActiveInHierarchy()) {
        visit_ = Visit::Back;
        return true;
      }
      if (std::optional<glm::vec2> at =
              Reachable(runtime_, detail->Object().GetComponentInChildren<engine::Button>()))
        Tap(*at);
      return true;
    }
    // Nothing moves on here: StepCollectionVisit ends the visit once the map is back, and until
    // then the tap is repeated.
    case Visit::Back:
      if (std::optional<glm::vec2> at = Reachable(runtime_, collection.backButton.Get())) Tap(*at);
      return true;
    default:
      return true;
  }
}

// The order of the checks matters: a running gesture comes before everything, then an ad that
// covers the screen, then the map or the play's own menus. False is returned only with a play
// whose board is free for a drag.
bool AutoPlayer::StepAroundPlay(ControlSequence* play) {
  if (tapWait_ > 0) {
    --tapWait_;
    return true;
  }
  auto& ads = runtime_.Service<engine::AdService>();
  if (ads.IsFullScreenAdShowing()) {
    // A rewarded video is watched to its reward; an interstitial is closed as soon as it allows.
    bool rewarded = false, earned = false;
    // The panels are gathered before deciding, because the close control may be listed before or
    // after the video whose reward it has to wait for.
    std::optional<engine::Rect> close;
    for (const engine::AdPanel& panel : ads.Panels()) {
      if (panel.kind == engine::AdPanelKind::RewardedVideo) {
        rewarded = true;
        earned = panel.rewardEarned;
      }
      if (panel.kind == engine::AdPanelKind::CloseControl && panel.enabled) close = panel.rect;
    }
    if (close && (!rewarded || earned)) Tap({close->x + close->width / 2, close->y + close->height / 2});
    return true;
  }
  if (!play) {
    if (StepCollectionVisit()) return true;
    if (std::optional<glm::vec2> tap = MapTapFinder::NextTap(runtime_)) Tap(*tap);
    return true;
  }
  const std::size_t reward = static_cast<std::size_t>(ControlSequence::MenuType::Reward);
  // The menu array may be shorter than the reward's index; that reads as no offer.
  MenuManager* offer = reward < play->menuArray.size() ? play->menuArray[reward].Get() : nullptr;
  if (offer && offer->Object().ActiveInHierarchy()) {
    if (play->loadingObj && play->loadingObj->ActiveInHierarchy()) return true;
    // Extra time is always worth a video: the offer's control other than its cancel.
    for (engine::Button* control : offer->Object().GetComponentsInChildren<engine::Button>())
      if (control != offer->cancelButton.Get())
        if (auto* rect = control->GetComponent<engine::RectTransform>()) {
          const engine::Rect r = rect->ScreenRect();
          Tap({r.x + r.width / 2, r.y + r.height / 2});
          break;
        }
    return true;
  }
  auto* machine = play->GetComponent<engine::StateMachine>();
  // The first "Get" state arms the visit. visit_ does not return to Waiting, so later unlocks do
  // not start another one.
  if (machine && machine->IsInState("Get") && visit_ == Visit::Waiting) visit_ = Visit::Open;
  if (machine && (machine->IsInState("Result") || machine->IsInState("Get"))) {
    // Looked at for a moment, then a tap in the middle of the screen leaves it.
    if (++screenFrames_ < kScreenLook) return true;
    // Starting over gives a tap that did not leave the screen another full look before the next
    // one.
    screenFrames_ = 0;
    const engine::Screen& screen = runtime_.screen;
    Tap({screen.width / 2.0f, screen.height * 0.35f});
    return true;
  }
  screenFrames_ = 0;
  return false;
}

void AutoPlayer::Step() {
  ControlSequence* play = FindPlay();
  if (StepAroundPlay(play) || !play) return;
  // The belts are looked at in a choice's frame and the one before it, whose look gives the units' speeds
  // (a pause hands a drag back to the choice): a look reads every unit on them, and most frames come
  // between choices. A drag follows its target alone.
  const bool paused = runtime_.time.timeScale == 0;
  const bool choiceSoon =
      phase_ == Phase::Drag ? paused : wait_ <= 1 || (phase_ == Phase::Settle && settings_.thinkFrames <= 0);
  if (choiceSoon) LookAtConveyors(*play);
  // A player does not drag while a menu has stopped the game.
  if (paused) {
    // Lifted where it was pressed, over the hand, so the broken-off drag is neither dropped on a
    // belt nor counted.
    if (down_) Release(pressAt_);
    phase_ = Phase::Look;
    return;
  }
  UnitSushi* front = FrontUnit(*play);

  switch (phase_) {
    case Phase::Look: {
      // The count also runs while the hand is empty and may fall below zero, which reads the same
      // as zero. A unit that arrives later is then dragged at once.
      if (wait_ > 0 || !front) {
        --wait_;
        return;
      }
      std::uniform_real_distribution<float> chance(0, 1);
      // With a rate of 0.25, a draw of 0.1 makes a wrong drag and 0.6 a right one. A frame that
      // finds no target draws again in the next.
      wrong_ = settings_.wrongRate > 0 && chance(random_) < settings_.wrongRate;
      const Seen* target = ChooseTarget(*front, wrong_);
      // wrong_ is cleared along with the fallback, or the right drop that follows would be counted
      // as a wrong one.
      if (!target && wrong_) {
        wrong_ = false;
        target = ChooseTarget(*front, false);
      }
      if (!target) return;
      // Kept to notice in Drag and Settle when another unit has come to the front of the hand.
      front_ = &front->Object();
      target_ = target->unit;
      Press(ToScreen(front->Object().transform.Position()));
      frame_ = 0;
      phase_ = Phase::Drag;
      return;
    }
    case Phase::Drag: {
      engine::SceneObject* target = target_.Get();
      const std::optional<glm::vec3> center = target ? OnConveyor(*play, *target) : std::nullopt;
      if (!center || !front || &front->Object() != front_.Get()) {
        Release(pressAt_);  // lifted over the hand, away from the conveyors: the unit glides back
        phase_ = Phase::Settle;
        wait_ = settings_.thinkFrames;
        return;
      }
      const glm::vec2 aim = ToScreen(*center);
      // With moveFrames at 6, the five frames after the press move 1/6 to 5/6 of the way and the
      // sixth releases. The aim is measured anew each time, so the path bends after the moving
      // unit.
      if (++frame_ < settings_.moveFrames) {
        MoveTo(pressAt_ +
               (aim - pressAt_) * (static_cast<float>(frame_) / static_cast<float>(settings_.moveFrames)));
        return;
      }
      // Released where the unit is now: the drop is tested before the belt moves on this frame.
      Release(aim);
      ++drops_;
      if (wrong_) ++wrongDrops_;
      phase_ = Phase::Settle;
      wait_ = settings_.settleFrames;
      return;
    }
    case Phase::Settle:
      // A changed or empty front ends the wait early. If the same unit is still there when the
      // count runs out, the drop did not take it and a new look follows.
      if (front && &front->Object() == front_.Get() && --wait_ > 0) return;
      phase_ = Phase::Look;
      wait_ = settings_.thinkFrames;
      return;
  }
}

}  // namespace app
