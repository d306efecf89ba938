/*
 * Raises the held flag on tap and clears it on release; dragging leaves it alone.
 */
#include "game/units/CharaBase.h"

void CharaBase::TapAction(glm::vec2) { tapNow = true; }

void CharaBase::DragAction(glm::vec2) {}

void CharaBase::TapEndAction(glm::vec2) { tapNow = false; }
