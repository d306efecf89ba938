#pragma once
// Marks the plate of a sushi unit.
#include "game/units/ActionBase.h"

class ActionPlate : public ActionBase {};
