#include "content/Content.h"

#include <cstdlib>
#include <filesystem>

#include "content/BootScene.h"
#include "content/CollectionStandIn.h"
#include "content/GameMainScene.h"
#include "content/GetScene.h"
#include "content/MapScene.h"
#include "content/StageScenes.h"
#include "engine/Assets.h"
#include "engine/ads/AdService.h"
#include "game/core/GlobalParam.h"
#include "game/core/MyDebug.h"
#include "game/data/StageDataTypes.h"

namespace content {

std::string AssetFolder(const std::string& programDir) {
  if (const char* env = std::getenv("SUSHI_ASSETS"); env && *env) return env;
  if (!programDir.empty()) {
    std::error_code ec;
    std::filesystem::path installed = std::filesystem::path(programDir) / ".." / "share" / "sushi";
    if (std::filesystem::is_directory(installed / "tables", ec)) {
      std::filesystem::path path = std::filesystem::weakly_canonical(installed, ec);
      return ec ? installed.string() : path.string();
    }
  }
  return SUSHI_ASSET_DIR;
}

namespace {

// The local ad service's house ads: the game's own stages and collection, in both languages.
void RegisterHouseAds(engine::Runtime& runtime) {
  struct Theme {
    const char* name;
    const char* title;
    const char* titleJapanese;
  };
  constexpr Theme kThemes[] = {
      {"Tsukiji", "Chain your combos at Tsukiji!", "築地でコンボをつなげよう！"},
      {"Hokkaido", "Salmon and uni wait in Hokkaido!", "北海道でサーモンとウニがまってる！"},
      {"Collection", "Fill your sushi collection!", "おすしずかんをうめよう！"},
  };
  const std::pair<engine::AdPanelKind, const char*> kSizes[] = {
      {engine::AdPanelKind::Banner, "banner"},
      {engine::AdPanelKind::MediumRectangle, "rect"},
      {engine::AdPanelKind::Interstitial, "full"},
      {engine::AdPanelKind::RewardedVideo, "video"}};
  auto& ads = runtime.Service<engine::AdService>();
  for (auto [kind, size] : kSizes) {
    std::vector<engine::AdCreative> creatives;
    for (const Theme& theme : kThemes)
      creatives.push_back({std::string("ad_") + size + "_" + theme.name, theme.title, theme.titleJapanese});
    ads.SetCreatives(kind, std::move(creatives));
  }
  ads.SetJapanese([] {
    MyDebug* debug = GlobalParam::debugData();
    return debug ? debug->isJP() : MyDebug::IsJapanese();
  });
}

}  // namespace

void RegisterContent(engine::Runtime& runtime, const std::string& assetFolder) {
  engine::Assets::SetRoot(assetFolder);
  RegisterHouseAds(runtime);
  runtime.scenes.Register("Data", BuildDataScene);
  runtime.scenes.Register("Boot", BuildBootScene);
  runtime.scenes.Register("Get", BuildGetScene);
  using Stage = StageDataTypes::StageType;
  runtime.scenes.Register("Stage01", [](engine::Scene& s) { BuildStageScene(s, Stage::Tsukiji); });
  runtime.scenes.Register("Stage02", [](engine::Scene& s) { BuildStageScene(s, Stage::Hokkaido); });
  runtime.scenes.Register("Stage03", [](engine::Scene& s) { BuildStageScene(s, Stage::Okinawa); });
  runtime.scenes.Register("UnitGallery", BuildUnitGallery);
  runtime.scenes.Register("Map", BuildMapScene);
  runtime.scenes.Register("Collection", BuildCollectionStandIn);
  runtime.scenes.Register("Demo", BuildDemoScene);
  runtime.scenes.Register("GameMain", BuildGameMainScene);
}

}  // namespace content
