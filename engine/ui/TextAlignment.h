#pragma once
// Where a label's text sits in its rectangle.
#include "engine/EnumReflect.h"

namespace engine {

ENGINE_ENUM(TextAlignment, TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight)

}  // namespace engine
