#include "game/core/PlayerMisc.h"

#include "game/core/GlobalParam.h"

PlayerMisc* GlobalParam::playerMisc() { return Lookup<PlayerMisc>(ObjectType::PlayerMisc); }
