// Runtimes side by side: each owns its objects, handle slots, cameras and services, and any of them may go
// first.
#include <gtest/gtest.h>

#include <memory>

#include "Probe.h"
#include "engine/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

using engine::Runtime;
using engine::SceneObject;
using Strings = std::vector<std::string>;

namespace {
constexpr float kFrame = 1.0f / 60;

struct World {
  HookLog log;
  std::unique_ptr<Runtime> rt = std::make_unique<Runtime>();
  engine::Ref<SceneObject> object;
  engine::Ref<engine::Camera> camera;

  explicit World(const std::string& name) {
    SceneObject& obj = rt->CreateObject(name);
    obj.AddComponent<Probe>(log);
    object = &obj;
    auto& cam = rt->CreateObject(name + " Camera").AddComponent<engine::Camera>();
    cam.isMain = true;
    camera = &cam;
    rt->Step(kFrame);
    log.Take();
  }
  /// Steps a frame and checks that this runtime still sees only its own things.
  void CheckAlone(const std::string& name) {
    log.Take();
    rt->Step(kFrame);
    EXPECT_EQ(log.Take(), (Strings{name + ":update", name + ":late"}));
    ASSERT_TRUE(object);
    EXPECT_EQ(rt->Find(name), object.Get());
    EXPECT_EQ(engine::Camera::Main(*rt), camera.Get());
    EXPECT_EQ(engine::Camera::AllCameras(*rt).size(), 1u);
  }
};

TEST(RuntimeContext, TwoRuntimesKeepTheirOwnObjectsSlotsCamerasAndServices) {
  World a("A"), b("B");
  EXPECT_EQ(a.rt->Find("B"), nullptr);
  EXPECT_EQ(b.rt->Find("A"), nullptr);
  EXPECT_NE(&a.rt->Service<engine::Input>(), &b.rt->Service<engine::Input>());
  // Slot numbers repeat between runtimes; a handle still reads its own target.
  EXPECT_EQ(a.object.Id(), b.object.Id());
  EXPECT_EQ(a.object->name, "A");
  EXPECT_EQ(b.object->name, "B");
  EXPECT_FALSE(a.object == engine::Ref<SceneObject>(b.object.Get()));
  EXPECT_EQ(a.rt->Slots().LiveCount(), b.rt->Slots().LiveCount());
  a.rt->Destroy(a.object.Get());
  a.rt->Step(kFrame);
  EXPECT_FALSE(a.object) << "destroyed in A";
  EXPECT_TRUE(b.object) << "the same slot number in B is untouched";
  a.log.Take();
  b.CheckAlone("B");
}

TEST(RuntimeContext, AnyRuntimeMayBeDestroyedFirst) {
  // Orders of destruction of three runtimes, by index; the ones left must go on as before.
  const std::vector<std::vector<int>> orders = {{0, 1, 2}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}};
  for (const auto& order : orders) {
    SCOPED_TRACE(testing::PrintToString(order));
    std::vector<std::unique_ptr<World>> worlds;
    const Strings names{"A", "B", "C"};
    for (const auto& name : names) worlds.push_back(std::make_unique<World>(name));
    for (std::size_t k = 0; k < order.size(); ++k) {
      worlds[order[k]]->rt.reset();
      for (std::size_t rest = k + 1; rest < order.size(); ++rest)
        worlds[order[rest]]->CheckAlone(names[order[rest]]);
    }
  }
}

}  // namespace
