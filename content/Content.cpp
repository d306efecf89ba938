/*
 * Ties the content to the engine: it finds the asset folder, fills the local ad service and
 * registers scene builders under the names that scene loads use. Registration only stores the
 * builders, and a builder such as the data scene's reads its files when it runs, so the asset root
 * has to be set before a scene is loaded. One table of stage scenes serves both the registration
 * and the facts handed to the table check, which keeps the two in agreement.
 */
#include "content/Content.h"

#include <cstdlib>
#include <filesystem>

#include "content/BootScene.h"
#include "content/CollectionScene.h"
#include "content/DebugScenes.h"
#include "content/GameMainScene.h"
#include "content/GetScene.h"
#include "content/LaneTemplates.h"
#include "content/MapScene.h"
#include "content/ScenePictures.h"
#include "content/StageScenes.h"
#include "content/UnitTemplates.h"
#include "engine/Assets.h"
#include "engine/ads/AdService.h"
#include "game/core/GlobalParam.h"
#include "game/core/MyDebug.h"
#include "game/data/StageDataTypes.h"

namespace content {

namespace {

using Stage = StageDataTypes::StageType;
// A row added here registers the scene and also makes its name known to the table check.
constexpr std::pair<const char*, Stage> kStageScenes[] = {
    {"Stage01", Stage::Tsukiji}, {"Stage02", Stage::Hokkaido}, {"Stage03", Stage::Okinawa}};

}  // namespace

// An empty SUSHI_ASSETS counts as unset. A program folder without the installed tables beside it
// falls through to the path fixed at compile time.
std::string AssetFolder(const std::string& programDir) {
  if (const char* env = std::getenv("SUSHI_ASSETS"); env && *env) return env;
  if (!programDir.empty()) {
    std::error_code ec;
    std::filesystem::path installed = std::filesystem::path(programDir) / ".." / "share" / "sushi";
    // With the error code passed in, a missing or unreadable folder gives false instead of
    // throwing.
    if (std::filesystem::is_directory(installed / "tables", ec)) {
      // Resolves the "..": a program in /opt/sushi/bin gets /opt/sushi/share/sushi. If that fails,
      // the unresolved path is returned, which names the same folder.
      std::filesystem::path path = std::filesystem::weakly_canonical(installed, ec);
      return ec ? installed.string() : path.string();
    }
  }
  return SUSHI_ASSET_DIR;
}

namespace {

// The local ad service's house ads: the game's own stages and collection, in both languages.
void RegisterHouseAds(engine::Runtime& runtime) {
  // The name is the last part of the picture's name, so it has to match the ad pictures; the other
  // fields are the wording in each language.
  struct Theme {
    const char* name;
    const char* title;
    const char* titleJapanese;
    const char* description;
    const char* descriptionJapanese;
  };
  constexpr Theme kThemes[] = {
      {"Tsukiji", "Chain your combos at Tsukiji!", "築地でコンボをつなげよう！",
       "Join plates of the same kind and chain your combos.", "同じネタのお皿をつなげて、コンボをのばそう。"},
      {"Hokkaido", "Salmon and uni wait in Hokkaido!", "北海道でサーモンとウニがまってる！",
       "Clear quests to open Hokkaido and Okinawa.", "クエストをクリアして、北海道と沖縄をひらこう。"},
      {"Collection", "Fill your sushi collection!", "おすしずかんをうめよう！",
       "Twelve kinds of sushi wait for your collection.", "12しゅるいのおすしが、ずかんでまってるよ。"},
  };
  // The second value is the middle part of the picture's name: Banner with the Tsukiji theme gives
  // "ad_banner_Tsukiji".
  const std::pair<engine::AdPanelKind, const char*> kSizes[] = {
      {engine::AdPanelKind::Banner, "banner"},
      {engine::AdPanelKind::MediumRectangle, "rect"},
      {engine::AdPanelKind::Interstitial, "full"},
      {engine::AdPanelKind::RewardedVideo, "video"}};
  auto& ads = runtime.Service<engine::AdService>();
  for (auto [kind, size] : kSizes) {
    std::vector<engine::AdCreative> creatives;
    // These panels get a title but empty descriptions; the native ads further down carry both.
    for (const Theme& theme : kThemes)
      creatives.push_back(
          {std::string("ad_") + size + "_" + theme.name, theme.title, theme.titleJapanese, "", ""});
    ads.SetCreatives(kind, std::move(creatives));
  }
  std::vector<engine::AdCreative> native;
  for (const Theme& theme : kThemes)
    native.push_back({std::string("ad_native_") + theme.name, theme.title, theme.titleJapanese,
                      theme.description, theme.descriptionJapanese});
  ads.SetNativeCreatives(std::move(native));
  // The language is worked out when the service asks, not now, because the MyDebug object comes
  // with the data scene and may not exist yet. Until it does, the static check on the runtime
  // answers. The runtime is held by reference and must outlive this callback.
  ads.SetJapanese([&runtime] {
    MyDebug* debug = GlobalParam::debugData(runtime);
    return debug ? debug->isJP() : MyDebug::IsJapanese(runtime);
  });
}

}  // namespace

void RegisterContent(engine::Runtime& runtime, const std::string& assetFolder) {
  engine::Assets::SetRoot(assetFolder);
  RegisterHouseAds(runtime);
  runtime.scenes.Register("Data", BuildDataScene);
  runtime.scenes.Register("Boot", BuildBootScene);
  runtime.scenes.Register("Get", BuildGetScene);
  for (const auto& scene : kStageScenes) {
    // The lambda takes its own copy of the stage, so each registered builder keeps its row's value
    // after the loop has moved on.
    const Stage stage = scene.second;
    runtime.scenes.Register(scene.first, [stage](engine::Scene& s) { BuildStageScene(s, stage); });
  }
  runtime.scenes.Register("UnitGallery", BuildUnitGallery);
  runtime.scenes.Register("Map", BuildMapScene);
  runtime.scenes.Register("Collection", BuildCollectionScene);
  runtime.scenes.Register("Demo", BuildDemoScene);
  runtime.scenes.Register("GameMain", BuildGameMainScene);
  runtime.scenes.Register("AnimationTest", BuildAnimationTestScene);
  RegisterScenePictures(runtime);
}

DataCheck::Content TableContent() {
  DataCheck::Content facts;
  facts.pictureCount = SushiPictureCount;
  // Maps a scene name back to its stage: "Stage02" gives Hokkaido, while a scene that is no stage,
  // such as "Map", gives no value.
  facts.stageOfScene = [](const std::string& scene) -> std::optional<Stage> {
    for (const auto& [name, stage] : kStageScenes)
      if (scene == name) return stage;
    return std::nullopt;
  };
  facts.appendDisplay = kDisplayLength;
  return facts;
}

}  // namespace content
