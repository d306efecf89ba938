#pragma once
// An animation state machine on a scene object (graph, parameters and behaviours come with it).
#include "engine/Component.h"

namespace engine {

class StateMachine : public Component {};

}  // namespace engine
