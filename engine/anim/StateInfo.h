#pragma once
// What a state machine reports about its current state.
#include <string_view>

namespace engine {

struct StateInfo {
  std::string_view name;     // valid while the machine keeps its graph
  float motionLength = 0;    // seconds of one pass at speed 1 (the clip's length for a clip state)
  float speed = 0;           // the state's speed times its speed parameter; never negative
  float length = 0;          // seconds of one pass at that speed: motionLength / speed, infinite at 0
  float normalizedTime = 0;  // passes since entry: 0 at entry, 1 after one pass, counting on past 1
  bool loop = false;

  bool IsName(std::string_view stateName) const { return name == stateName; }
};

}  // namespace engine
