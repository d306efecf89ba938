#include "content/Content.h"

#include <cstdlib>

#include "engine/Assets.h"

namespace content {

std::string AssetFolder() {
  if (const char* env = std::getenv("SUSHI_ASSETS"); env && *env) return env;
  return SUSHI_ASSET_DIR;
}

void RegisterContent(engine::Runtime& runtime) {
  engine::Assets::SetRoot(AssetFolder());
  runtime.scenes.Register("Data", BuildDataScene);
  runtime.scenes.Register("Demo", BuildDemoScene);
}

}  // namespace content
