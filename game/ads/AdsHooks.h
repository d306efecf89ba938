#pragma once
// The ad layer's two calls out of advertising, in one place: pausing the background music (the sound
// controller's PauseBGM) and setting a trigger on the play controller's state machine. A service of the
// runtime (Rt().Service<AdsHooks>()); a test replaces the functions of its own runtime to watch the calls.
#include <functional>
#include <string>

namespace engine {
class Runtime;
}
class ControlSequence;

class AdsHooks {
 public:
  explicit AdsHooks(engine::Runtime& runtime);

  std::function<void()> pauseBGM;
  std::function<void(ControlSequence& sequence, const std::string& trigger)> setTrigger;

  void PauseBGM();
  void SetTrigger(ControlSequence* sequence, const std::string& trigger);
};
