#pragma once
// The ad layer's two calls out of advertising, in one place: pausing the background music (the sound
// controller's PauseBGM) and setting a trigger on the play controller's state machine. Tests replace them
// to watch the calls, and Restore puts the real ones back.
#include <functional>
#include <string>

class ControlSequence;

class AdsHooks {
 public:
  static std::function<void()> pauseBGM;
  static std::function<void(ControlSequence& sequence, const std::string& trigger)> setTrigger;

  static void Restore();
  static void PauseBGM();
  static void SetTrigger(ControlSequence* sequence, const std::string& trigger);
};
