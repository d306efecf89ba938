/*
 * Tells the picture loader, scene by scene, which sprites to prepare and which scenes can follow.
 * Each list is handed over as a function, so its names are worked out when that function is
 * called; GameMain relies on this, because its message pictures depend on the language. The names
 * have to match those the scenes ask the sprite library for.
 */
#include "content/ScenePictures.h"

#include <string>
#include <vector>

#include "engine/render/PictureLoader.h"
#include "game/core/GlobalParam.h"
#include "game/core/MyDebug.h"

namespace content {
namespace {

using Names = std::vector<std::string>;

// Gives a braced list the type Names; a lambda cannot deduce its return type from bare braces.
Names Fixed(Names names) { return names; }

}  // namespace

void RegisterScenePictures(engine::Runtime& runtime) {
  auto& loader = runtime.Service<engine::PictureLoader>();
  // The pointer is copied into inLanguage, and inLanguage into GameMain's function, so neither
  // refers to locals of this call. The runtime itself must outlive them.
  engine::Runtime* rt = &runtime;
  // Pictures with a text in them come in the language being shown.
  auto inLanguage = [rt](Names names) {
    // Read on each call, so a later language change is seen. Without debug data the runtime's own
    // setting decides: "msg_Go" becomes "msg_Go_ja" or "msg_Go_en".
    MyDebug* debug = GlobalParam::debugData(*rt);
    const std::string suffix = (debug ? debug->isJP() : MyDebug::IsJapanese(*rt)) ? "_ja" : "_en";
    for (std::string& name : names) name += suffix;
    return names;
  };
  loader.SetScene("Boot", [] { return Fixed({"logo"}); }, {"Data", "Map"});
  loader.SetScene("Data", [] {
    return Fixed({"sushi_Maguro",     "sushi_Shake",  "sushi_Ebi",       "sushi_Buri",      "sushi_Tamago",
                  "sushi_Anago",      "sushi_Katsuo", "sushi_Saba",      "sushi_Kappa",     "sushi_Ikura",
                  "sushi_Uni",        "sushi_Inari",  "plate_GoldPoint", "plate_BlueCurve", "plate_BlueLine",
                  "plate_BlackPoint", "lock",         "button_Stage01",  "button_Stage02",  "button_Stage03",
                  "shadow_sushi",     "touch_error",  "effect_tama",     "effect_bou",      "effect_smoke"});
  });
  loader.SetScene("Map",
                  [] {
                    return Fixed({"map", "panel", "button_settings", "progress_back", "progress_bar",
                                  "quest_dialog", "arrow", "button_green", "button_red", "settings_board",
                                  "slider_track", "slider_fill", "slider_knob"});
                  },
                  {"Stage01", "Stage02", "Stage03", "GameMain", "Collection"});
  // The name has to equal "bg_" plus the stage type's name, which is what BuildStageScene asks
  // for.
  loader.SetScene("Stage01", [] { return Fixed({"bg_Tsukiji"}); });
  loader.SetScene("Stage02", [] { return Fixed({"bg_Hokkaido"}); });
  loader.SetScene("Stage03", [] { return Fixed({"bg_Okinawa"}); });
  loader.SetScene("GameMain",
                  [inLanguage] {
                    // Built in steps so that the language-dependent names keep their place in the
                    // order of need: 5 + 2 + 3 + 2 + 9 names, 21 in all.
                    Names names{"belt", "shadow_sushi", "next_lane", "button_pause", "touch_error"};
                    for (std::string& name : inLanguage({"msg_Ready", "msg_Go"})) names.push_back(name);
                    for (const char* name : {"fever_light", "flash", "effect_smoke"}) names.push_back(name);
                    for (std::string& name : inLanguage({"msg_Get", "msg_Oaiso"})) names.push_back(name);
                    // The menus and the settings panel the pause menu opens.
                    names.insert(names.end(),
                                 {"panel", "button_green", "button_red", "button_settings", "quest_dialog",
                                  "settings_board", "slider_track", "slider_fill", "slider_knob"});
                    return names;
                  },
                  {"Get", "Map"});
  loader.SetScene("Get", [] { return Fixed({"flower"}); });
  loader.SetScene("Collection",
                  [] {
                    return Fixed({"menu_Top", "menu_Data", "menu_Bottom", "menu_Ads", "flower", "ads_sample",
                                  "button_back", "button_close", "flash", "panel", "button_red"});
                  },
                  {"Map"});
}

}  // namespace content
