#include "game/data/SushiData.h"

#include "game/core/GlobalParam.h"

SushiData* GlobalParam::sushiData() { return Lookup<SushiData>(ObjectType::SushiData); }
