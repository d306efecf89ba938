/*
 * Fetches the play counter from the global registry, null without a registry.
 */
#include "game/core/PlayerMisc.h"

#include "game/core/GlobalParam.h"

PlayerMisc* GlobalParam::playerMisc(engine::Runtime& runtime) {
  return Lookup<PlayerMisc>(runtime, ObjectType::PlayerMisc);
}
