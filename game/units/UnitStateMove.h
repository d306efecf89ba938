#pragma once
// The unit's normal state: nothing to do on entering it.
#include "engine/anim/StateBehaviour.h"

class UnitStateMove : public engine::StateBehaviour {};
