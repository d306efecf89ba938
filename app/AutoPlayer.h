#pragma once
// The automatic player. Once per frame, before the runtime's step, it looks at the play as a player sees
// it: the kind at the front of the hand, and the kinds, places and movement of the units on the
// conveyors. It drags the front unit onto a conveyor unit of the same kind that is wholly on the screen,
// through the input path (a press, a few frames of movement, a release), and now and then, when asked,
// onto a unit of another kind.
// Around the play it goes on from the boot as a player would: it taps the map's next stage or quest,
// watches the rewarded video whenever extra time is offered (closing it once the reward is earned), closes
// interstitials when they let it, and taps through the result and the unlock.
// After the first unlock it visits the collection once: it opens it from the map, scrolls the board to
// its other end and back, opens the detail of an owned kind, closes it and goes back with the back control.
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <random>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

class CollectionManager;
class ControlSequence;
class UnitSushi;

namespace engine {
struct Bounds;
class ScriptedInputSource;
class SpriteRenderer;
}  // namespace engine

namespace app {

class AutoPlayer {
 public:
  struct Settings {
    /// Chance that a drag goes to a unit of another kind, when one is in view.
    float wrongRate = 0;
    /// Frames from the press to the release.
    int moveFrames = 6;
    /// Frames of looking between drags.
    int thinkFrames = 6;
    /// Frames to wait for a dropped unit to leave the hand before looking again.
    int settleFrames = 20;
    uint64_t seed = 1;
  };

  explicit AutoPlayer(engine::Runtime& runtime) : AutoPlayer(runtime, Settings{}) {}
  AutoPlayer(engine::Runtime& runtime, Settings settings);

  /// Looks at the play and queues the input of the coming frame.
  void Step();

  /// Where the visit of the collection has got to.
  enum class Visit { Waiting, Open, ToFarEnd, ToTopEnd, Detail, CloseDetail, Back, Done };
  Visit CollectionVisit() const { return visit_; }

  int Drops() const { return drops_; }
  int WrongDrops() const { return wrongDrops_; }

 private:
  enum class Phase { Look, Drag, Settle };
  struct Seen {
    engine::Ref<engine::SceneObject> unit;
    glm::vec3 center{0};
  };

  ControlSequence* FindPlay();
  /// What the screen shows of the conveyors this frame (units wholly in view, with their centres).
  void LookAtConveyors(ControlSequence& play);
  /// The centre of one unit as that look sees it, or none when the look would leave it out.
  std::optional<glm::vec3> OnConveyor(ControlSequence& play, const engine::SceneObject& unit);
  /// Whether a unit's sprites lie wholly between the view's corners `low` and `high`; their bounds into
  /// `bounds`.
  bool WhollyInView(const engine::SceneObject& unit, glm::vec2 low, glm::vec2 high, engine::Bounds& bounds);
  UnitSushi* FrontUnit(ControlSequence& play) const;
  /// The unit to aim at: the nearest wholly visible one of the front unit's kind, or of another kind.
  const Seen* ChooseTarget(UnitSushi& front, bool wrong) const;
  bool StaysInView(const Seen& seen, int frames) const;
  glm::vec2 ToScreen(glm::vec3 world) const;
  void Press(glm::vec2 screen);
  void MoveTo(glm::vec2 screen);
  void Release(glm::vec2 screen);
  /// The map, the ads, the reward offer and the touch-to-leave screens; true when it acted or waits.
  bool StepAroundPlay(ControlSequence* play);
  /// A press this frame and its release in the next.
  void Tap(glm::vec2 screen);
  /// A press this frame, a straight move over the next frames and the release at `to`.
  void Swipe(glm::vec2 from, glm::vec2 to);
  /// The collection visit on the map and on the collection screen; true when it acted or waits.
  bool StepCollectionVisit();
  bool StepOnCollection(CollectionManager& collection);

  engine::Runtime& runtime_;
  Settings settings_;
  engine::ScriptedInputSource& source_;
  std::mt19937 random_;
  engine::Ref<ControlSequence> play_;

  std::vector<Seen> seen_;
  std::vector<Seen> previous_;
  std::vector<engine::SpriteRenderer*> renderers_;  // kept for the look of every frame
  Phase phase_ = Phase::Look;
  int wait_ = 0;
  int frame_ = 0;
  bool wrong_ = false;
  engine::Ref<engine::SceneObject> front_;
  engine::Ref<engine::SceneObject> target_;
  glm::vec2 pressAt_{0};
  glm::vec2 fingerAt_{0};
  bool down_ = false;
  int drops_ = 0;
  int wrongDrops_ = 0;
  int tapWait_ = 0;
  int screenFrames_ = 0;  // frames the current touch-to-leave screen has been up
  Visit visit_ = Visit::Waiting;
  int visitWait_ = 0;
};

}  // namespace app
