#pragma once
// Shared pieces of the state-machine tests: a behaviour that records its hooks, and a fixture with one
// object.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/StateGraphBuilder.h"
#include "engine/anim/StateMachine.h"
#include "engine/core/Runtime.h"

namespace anim_test {

/// Records "State.hook" lines, optionally with the normalised time.
class Probe : public engine::StateBehaviour {
 public:
  std::vector<std::string>* log = nullptr;
  bool withTime = false;

  void OnStateEnter(engine::StateMachine&, const engine::StateInfo& s) override { Add("enter", s); }
  void OnStateUpdate(engine::StateMachine&, const engine::StateInfo& s) override { Add("update", s); }
  void OnStateExit(engine::StateMachine&, const engine::StateInfo& s) override { Add("exit", s); }

 private:
  void Add(const char* hook, const engine::StateInfo& s) {
    std::string line(s.name);
    line.append(".").append(hook);
    if (withTime) {
      char time[16];
      std::snprintf(time, sizeof time, "@%.2f", s.normalizedTime);
      line += time;
    }
    log->push_back(line);
  }
};

class MachineFixture : public ::testing::Test {
 protected:
  engine::StateMachine& Attach(engine::StateGraphRef graph, engine::SceneObject* on = nullptr) {
    return (on ? *on : object).AddComponent<engine::StateMachine>(std::move(graph));
  }
  /// Steps frames of a quarter second (exact in binary, so times compare exactly).
  void Frames(int n, float dt = 0.25f) {
    for (int i = 0; i < n; ++i) rt.Step(dt);
  }
  std::function<void(Probe&)> Recording(bool withTime = false) {
    return [this, withTime](Probe& p) {
      p.log = &log;
      p.withTime = withTime;
    };
  }

  engine::Runtime rt;
  engine::SceneObject& object = rt.CreateObject("Unit");
  std::vector<std::string> log;
};

}  // namespace anim_test
