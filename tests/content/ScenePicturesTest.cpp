// The pictures prepared ahead are complete: every picture a shipped scene holds once it is built (its
// objects', those it swaps in later, those of the templates it holds) is on its list or on the list of a
// scene shown with it, so no frame decodes a picture as it first draws it. The scenes are built as the game
// loads them, headless, in Japanese and in English.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/core/Runtime.h"
#include "engine/render/PictureLoader.h"
#include "engine/world/SpriteLibrary.h"
#include "game/collection/CollectionManager.h"
#include "game/core/GlobalParam.h"
#include "game/core/MyDebug.h"
#include "game/lanes/LaneFolder.h"
#include "game/map/MainMap.h"
#include "game/play/ControlSequence.h"
#include "game/presentation/ControlFadeout.h"
#include "game/units/CreateSushi.h"
#include "game/units/CreateSushiCell.h"

namespace {

using Language = engine::SystemLanguage;

/// The templates an object holds, which the game instantiates as it runs (every template field of the
/// game's components but the animation test bench's; TemplateFieldsAreAllRead keeps this complete).
std::vector<engine::TemplateRef> TemplatesOf(const engine::SceneObject& object) {
  std::vector<engine::TemplateRef> out;
  for (auto* c : object.GetComponents<CreateSushiCell>()) out.push_back(c->templateObj);
  for (auto* c : object.GetComponents<CreateSushi>())
    out.insert(out.end(), {c->particleObj, c->tamaObj, c->bouObj, c->smokeObj, c->touchErrorObj,
                           c->scoreTemplate, c->comboTemplate});
  for (auto* c : object.GetComponents<LaneFolder>())
    out.insert(out.end(), {c->mainTemplate, c->nextTemplate, c->appendTemplate, c->touchErrorObj});
  for (auto* c : object.GetComponents<ControlSequence>()) out.push_back(c->messageTemplate);
  for (auto* c : object.GetComponents<MainMap>()) out.push_back(c->questDialogTemplate);
  for (auto* c : object.GetComponents<CollectionManager>()) out.push_back(c->cellTemplate);
  for (auto* c : object.GetComponents<ControlFadeout>()) out.push_back(c->renderBackground);
  return out;
}

/// One launch's scenes, loaded one after another as the game shows them together.
class Showing {
 public:
  explicit Showing(Language language) : language_(language) {
    content::RegisterContent(rt);
    held_ = Holders();
  }

  /// Loads the scene and gives the pictures it brought: held by its objects, by the objects of scenes
  /// before it that it filled in, and by the templates any of them hold (built under an inactive holder,
  /// so none of their hooks run).
  std::set<std::string> Load(const std::string& scene) {
    EXPECT_TRUE(rt.scenes.LoadImmediately(scene, engine::LoadMode::Additive)) << scene;
    if (scene == "Data") {
      rt.Step(1.0f / 60);  // the registry gathers its managers and the debug component starts
      if (MyDebug* debug = GlobalParam::debugData(rt)) debug->changeLang = language_;
    }
    BuildTemplates();
    std::map<std::string, long> now = Holders();
    std::set<std::string> brought;
    for (const auto& [name, count] : now)
      if (count > held_[name]) brought.insert(name);
    held_ = std::move(now);
    return brought;
  }

  engine::Runtime rt;

 private:
  /// For each sprite of the library (all of them made now), the references to it or to its texture
  /// besides the library's own.
  std::map<std::string, long> Holders() {
    auto& library = rt.Service<engine::SpriteLibrary>();
    std::map<std::string, long> out;
    for (const std::string& file : library.Names()) {
      std::shared_ptr<engine::Sprite> sprite = library.Get(file);
      if (!sprite) continue;
      out[sprite->name] = (sprite.use_count() - 2) + (sprite->texture ? sprite->texture.use_count() - 1 : 0);
    }
    return out;
  }

  void BuildTemplates() {
    if (!templates_) {
      templates_ = &rt.CreateObject("Templates");
      templates_->SetActive(false);
    }
    bool more = true;
    while (more) {
      more = false;
      std::vector<engine::SceneObject*> objects = rt.scenes.PersistentScene().RootObjects();
      for (int i = 0; i < rt.scenes.SceneCount(); ++i)
        for (engine::SceneObject* root : rt.scenes.GetSceneAt(i)->RootObjects()) objects.push_back(root);
      std::vector<engine::TemplateRef> found;
      while (!objects.empty()) {
        engine::SceneObject* object = objects.back();
        objects.pop_back();
        for (engine::TemplateRef& t : TemplatesOf(*object))
          if (t && built_.insert(t.get()).second) found.push_back(t);
        for (engine::SceneObject* child : object->Children()) objects.push_back(child);
      }
      for (const engine::TemplateRef& t : found) rt.Instantiate(*t, templates_);
      more = !found.empty();
    }
  }

  Language language_;
  std::map<std::string, long> held_;
  engine::SceneObject* templates_ = nullptr;
  std::set<const engine::Template*> built_;
};

struct Launch {
  const char* what;
  std::vector<std::string> scenes;  // in the order they are loaded; each shown with those before it
};

// The data scene comes with the boot and its pictures are prepared then: they stay uploaded for the run.
const Launch kLaunches[] = {
    {"the boot", {"Boot"}},
    {"the map", {"Data", "Map"}},
    {"the collection", {"Data", "Collection"}},
    {"a play at Tsukiji", {"Data", "Stage01", "GameMain", "Get"}},
    {"a play in Hokkaido", {"Data", "Stage02", "GameMain", "Get"}},
    {"a play in Okinawa", {"Data", "Stage03", "GameMain", "Get"}},
};

TEST(ScenePictures, EveryPictureAShippedSceneHoldsIsPreparedAheadForIt) {
  for (Language language : {Language::Japanese, Language::English}) {
    // Pictures with a text in them are shown in one language only.
    const std::string otherLanguage = language == Language::Japanese ? "_en" : "_ja";
    for (const Launch& launch : kLaunches) {
      SCOPED_TRACE(std::string(launch.what) + " in " +
                   (language == Language::Japanese ? "Japanese" : "English"));
      Showing showing(language);
      auto& loader = showing.rt.Service<engine::PictureLoader>();
      auto& library = showing.rt.Service<engine::SpriteLibrary>();
      std::set<std::string> prepared;
      std::string shown;
      for (const std::string& scene : launch.scenes) {
        std::set<std::string> brought = showing.Load(scene);
        for (const std::string& name : loader.Listed(scene)) {
          EXPECT_TRUE(library.Has(name)) << scene << " lists \"" << name << "\", which is no sprite";
          prepared.insert(name);
        }
        shown += (shown.empty() ? "" : ", ") + scene;
        EXPECT_FALSE(brought.empty()) << scene << " holds no picture: the check sees nothing";
        for (const std::string& name : brought) {
          if (name.size() > 3 && name.compare(name.size() - 3, 3, otherLanguage) == 0) continue;
          EXPECT_TRUE(prepared.count(name)) << scene << " shows the picture \"" << name
                                            << "\", which the lists of " << shown << " leave out";
        }
      }
    }
  }
}

TEST(ScenePictures, TemplateFieldsAreAllRead) {
  // The fields TemplatesOf reads, and the one it leaves: the animation test bench is no shipped scene.
  const std::set<std::string> read = {"CreateSushiCell.templateObj",
                                      "CreateSushi.particleObj",
                                      "CreateSushi.tamaObj",
                                      "CreateSushi.bouObj",
                                      "CreateSushi.smokeObj",
                                      "CreateSushi.touchErrorObj",
                                      "CreateSushi.scoreTemplate",
                                      "CreateSushi.comboTemplate",
                                      "LaneFolder.mainTemplate",
                                      "LaneFolder.nextTemplate",
                                      "LaneFolder.appendTemplate",
                                      "LaneFolder.touchErrorObj",
                                      "ControlSequence.messageTemplate",
                                      "MainMap.questDialogTemplate",
                                      "CollectionManager.cellTemplate",
                                      "ControlFadeout.renderBackground",
                                      "AnimationTestManager.particleArray"};
  const std::regex field(R"(TemplateRef>?\s+(\w+)\s*(=[^;]*)?;)");
  std::set<std::string> declared;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(std::filesystem::path(SUSHI_SOURCE_DIR) / "game")) {
    if (entry.path().extension() != ".h") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    for (std::sregex_iterator it(source.begin(), source.end(), field), end; it != end; ++it)
      declared.insert(entry.path().stem().string() + "." + (*it)[1].str());
  }
  for (const std::string& name : declared)
    EXPECT_TRUE(read.count(name)) << name << " holds a template the picture check does not build";
  for (const std::string& name : read) EXPECT_TRUE(declared.count(name)) << name << " is gone";
}

}  // namespace
