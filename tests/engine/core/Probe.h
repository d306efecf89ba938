#pragma once
// A component that records every hook it receives, for order tests.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

struct HookLog {
  std::vector<std::string> entries;
  void Add(const engine::Component& c, const char* hook) { entries.push_back(c.Object().name + ":" + hook); }
  std::vector<std::string> Take() { return std::exchange(entries, {}); }
};

class Probe : public engine::Component {
 public:
  explicit Probe(HookLog& log) : log_(log) {}
  void OnCreated() override { log_.Add(*this, "created"); }
  void OnEnabled() override { log_.Add(*this, "enabled"); }
  void Start() override { log_.Add(*this, "start"); }
  void Update() override { log_.Add(*this, "update"); }
  void LateUpdate() override { log_.Add(*this, "late"); }
  void OnDisabled() override { log_.Add(*this, "disabled"); }
  void OnDestroyed() override { log_.Add(*this, "destroyed"); }

 private:
  HookLog& log_;
};
