#pragma once
// The ad layer's two calls out of advertising, in one place: pausing the background music (the sound
// controller's PauseBGM) and setting a trigger on the play controller's state machine. Start-up wires them;
// while unset they do nothing. Tests replace them.
#include <functional>
#include <string>

class ControlSequence;

class AdsHooks {
 public:
  static std::function<void()> pauseBGM;
  static std::function<void(ControlSequence& sequence, const std::string& trigger)> setTrigger;

  static void PauseBGM();
  static void SetTrigger(ControlSequence* sequence, const std::string& trigger);
};
