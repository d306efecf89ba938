#pragma once
// The sushi enumerations, in a base of SushiData so that the table's own base class can name its key type
// before SushiData is complete; the whole game spells them SushiData::SushiType and so on.
#include "engine/EnumReflect.h"

class SushiDataTypes {
 public:
  ENGINE_NESTED_ENUM(SushiType, Maguro, Shake, Ebi, Ikura, Uni, Buri, Tamago, Inari, Anago, Katsuo, Saba,
                     Kappa)
  ENGINE_NESTED_ENUM(LayoutType, Normal, Kappa, Gunkan, Goya)
  ENGINE_NESTED_ENUM(DishType, GoldPoint, BlueCurve, BlueLine, BlackPoint)
  ENGINE_NESTED_ENUM(AppearRate, None, N1, R1, SR1)
};
