#pragma once
// Where the input of a frame comes from: a device backend, or a script in tests.
#include "engine/input/InputFrame.h"

namespace engine {

class InputSource {
 public:
  virtual ~InputSource() = default;
  /// Fills the input of the frame that is starting.
  virtual void Gather(InputFrame& frame) = 0;
};

}  // namespace engine
