/*
 * Finds the sushi table in a runtime by its object type.
 */
#include "game/data/SushiData.h"

#include "game/core/GlobalParam.h"

SushiData* GlobalParam::sushiData(engine::Runtime& runtime) {
  return Lookup<SushiData>(runtime, ObjectType::SushiData);
}
