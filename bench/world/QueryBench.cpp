// Point and ray queries among 200 colliders laid out like two conveyor lanes of sushi units.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/world/BoxCollider2D.h"
#include "engine/world/Physics2D.h"

namespace {

// Two parents at y -2 and 2 carry 100 colliders each. The units differ in turn and width, so the
// queries meet tilted and overlapping boxes and not just a plain grid.
struct Lanes {
  Lanes() {
    int lane = engine::Layers::NameToLayer("Lane");
    for (int l = 0; l < 2; ++l) {
      auto& parent = rt.CreateObject("Lane" + std::to_string(l));
      parent.transform.SetPosition({0, l == 0 ? -2.0f : 2.0f, 0});
      lanes.push_back(&parent);
      for (int i = 0; i < 100; ++i) {
        auto& unit = rt.CreateObject("Unit", &parent);
        unit.layer = lane;
        // Centres run from x -50 to 58.9 in steps of 1.1. The boxes are 0.9, 1.125 or 1.35 wide
        // after scaling, so some neighbours overlap.
        unit.transform.SetLocalPosition({-50 + float(i) * 1.1f, 0, 0});
        unit.transform.SetEulerAngles({0, 0, float(i % 7) * 10});
        unit.transform.SetLocalScale({1 + float(i % 3) * 0.25f, 1, 1});
        unit.AddComponent<engine::BoxCollider2D>(glm::vec2(0.9f, 0.9f));
      }
    }
    // x runs from -55 to 52.1, and y cycles through -2.5, -1, 0.5 and 2. Points at -1 and 0.5 fall
    // between the lanes, so the point queries are timed on misses as well as hits.
    for (int i = 0; i < 64; ++i) points.push_back({-55 + float(i) * 1.7f, (i % 4) * 1.5f - 2.5f});
  }
  // Must stay declared before physics, whose initializer asks it for the service; both are ready
  // when the constructor's body runs.
  engine::Runtime rt;
  engine::Physics2D& physics = rt.Service<engine::Physics2D>();
  std::vector<engine::SceneObject*> lanes;
  std::vector<glm::vec2> points;
};

void BM_OverlapPointAll(benchmark::State& state) {
  Lanes world;
  // Kept outside the loop and handed to each query again, so its memory can be reused.
  std::vector<engine::BoxCollider2D*> out;
  std::size_t i = 0;
  for (auto _ : state) {
    world.physics.OverlapPointAll(world.points[i++ % world.points.size()], out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_OverlapPointAll);

void BM_OverlapPointOnLaneLayer(benchmark::State& state) {
  Lanes world;
  // Each unit was put on this layer, so the mask adds the filter's cost without excluding any
  // collider.
  engine::LayerMask mask = engine::LayerMask::GetMask({"Lane"});
  std::size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(world.physics.OverlapPoint(world.points[i++ % world.points.size()], mask));
}
BENCHMARK(BM_OverlapPointOnLaneLayer);

void BM_RaycastDownAll(benchmark::State& state) {
  Lanes world;
  std::vector<engine::RaycastHit2D> hits;
  std::size_t i = 0;
  for (auto _ : state) {
    world.physics.RaycastAll(world.points[i++ % world.points.size()], {0, -1}, hits);
    benchmark::DoNotOptimize(hits.data());
  }
}
BENCHMARK(BM_RaycastDownAll);

void BM_RaycastDownFirst(benchmark::State& state) {
  Lanes world;
  std::size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(world.physics.Raycast(world.points[i++ % world.points.size()], {0, -1}));
}
BENCHMARK(BM_RaycastDownFirst);

// The first query after both lanes moved: every world box is recomputed.
void BM_OverlapPointAfterLanesMoved(benchmark::State& state) {
  Lanes world;
  float x = 0;
  for (auto _ : state) {
    // The offset grows each time round, so the lanes get a new position before each query.
    x += 0.01f;
    // Only the two parents are moved; the units follow through the hierarchy. y is read back, so
    // each lane keeps its own height.
    for (auto* lane : world.lanes)
      lane->transform.SetLocalPosition({x, lane->transform.LocalPosition().y, 0});
    benchmark::DoNotOptimize(world.physics.OverlapPoint({1, 2}));
  }
}
BENCHMARK(BM_OverlapPointAfterLanesMoved);

}  // namespace
