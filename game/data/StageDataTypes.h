#pragma once
// The stage enumerations, in a base of StageData so that the table's own base class can name its key type
// before StageData is complete; the game spells them StageData::StageType and so on.
#include "engine/EnumReflect.h"

class StageDataTypes {
 public:
  ENGINE_NESTED_ENUM(StageType, Tsukiji, Hokkaido, Okinawa)
  ENGINE_NESTED_ENUM(AppearRate, None, N1, R1, SR1)
};
