/*
 * Advances the clock by frame time; an override of Update must call this one to keep it running.
 */
#include "game/units/UnitStateBase.h"

#include "engine/core/Runtime.h"

void UnitStateBase::Update() { timer += Rt().time.deltaTime; }
