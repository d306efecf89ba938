#include "game/units/UnitStateBase.h"

#include "engine/Runtime.h"

void UnitStateBase::Update() { timer += Rt().time.deltaTime; }
