#pragma once
// Stopped state of a conveyor lane: nothing moves and nothing enters.
#include "engine/anim/StateBehaviour.h"

class LaneMainStop : public engine::StateBehaviour {};
