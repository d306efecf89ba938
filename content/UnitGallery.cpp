// A scene that shows every sushi kind on its plate, and units of 3, 5 and 7 pieces built by real joins,
// so that a picture of it shows what the factory, the layouts and big mode make.
#include <vector>

#include "content/Content.h"
#include "engine/Camera.h"
#include "engine/EnumReflect.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/core/GlobalParam.h"
#include "game/data/SushiData.h"
#include "game/units/CreateSushi.h"
#include "game/units/LayoutSushi.h"
#include "game/units/UnitSushi.h"

namespace content {
namespace {

using Kind = SushiDataTypes::SushiType;

class UnitGallery : public engine::Component {
 public:
  void Update() override {
    if (shown_) return;
    CreateSushi* factory = GlobalParam::createSushi(Rt());
    SushiData* table = GlobalParam::sushiData(Rt());
    LayoutSushi* layouts = GlobalParam::layoutSushi(Rt());
    // The data scene reads its tables and layouts in its first frame.
    if (!factory || !table || !table->IsComplete() || !layouts || layouts->Object().ActiveSelf()) return;
    shown_ = true;

    const std::vector<Kind> kinds = engine::Enum<Kind>::Members();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      glm::vec2 at(-3.4f + 3.4f * float(i % 3), 6.6f - 2.2f * float(i / 3));
      Place(*factory, kinds[i], at);
    }
    struct Joined {
      Kind kind;
      int pieces;
      glm::vec2 at;
    };
    for (const Joined& joined : {Joined{Kind::Maguro, 3, {-3.5f, -4.4f}}, Joined{Kind::Ikura, 5, {0, -4.4f}},
                                 Joined{Kind::Inari, 7, {3.5f, -4.4f}}}) {
      UnitSushi& target = Place(*factory, joined.kind, joined.at);
      // One join per frame, as drops arrive in play.
      for (int n = 1; n < joined.pieces; ++n)
        target.AddJointObj(&Place(*factory, joined.kind, joined.at).Object());
    }
  }

 private:
  UnitSushi& Place(CreateSushi& factory, Kind kind, glm::vec2 at) {
    engine::SceneObject* obj = factory.GetRandomSushiObject(kind, {0, 0});
    obj->SetParent(&Object(), true);
    UnitSushi& unit = *obj->GetComponent<UnitSushi>();
    unit.TapAction({0, 0});
    unit.TapEndAction(at);
    return unit;
  }

  bool shown_ = false;
};

}  // namespace

void BuildUnitGallery(engine::Scene& scene) {
  engine::SceneObject& cameraObj = scene.CreateRoot("Main Camera");
  cameraObj.transform.SetPosition({0, 0, -10});
  auto& camera = cameraObj.AddComponent<engine::Camera>();
  camera.isMain = true;
  camera.orthographicSize = 9.6f;
  camera.backgroundColor = {0.96f, 0.93f, 0.86f, 1};
  scene.CreateRoot("Gallery").AddComponent<UnitGallery>();
  if (!GlobalParam::isReady(scene.Rt())) cameraObj.Rt().scenes.LoadScene("Data", engine::LoadMode::Additive);
}

}  // namespace content
