#pragma once
// Plays one audio clip for its object.
#include "engine/Component.h"

namespace engine {

class AudioSource : public Component {};

}  // namespace engine
