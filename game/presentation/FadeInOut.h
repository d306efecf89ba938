#pragma once
// Fades the opacity of a sprite object (or of its direct children) in or out over fadeTime seconds of scaled
// time, then destroys it, switches it off at full opacity, or leaves it; the component then removes itself.
// All faded sprites share the full opacity of the first one faded.
#include "engine/EnumReflect.h"
#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}

class FadeInOut : public engine::Component {
 public:
  ENGINE_NESTED_ENUM(EndType, Destroy, OffActive, Nothing)

  float fadeTime = 0.5f;
  bool fadeIn = false;
  bool hasChild = false;
  EndType endType = EndType::Destroy;
  float timer = 0;
  float alphaOrg = 1;
  bool firstFlag = true;

  void ResetTimer() { timer = 0; }
  virtual void UpdateAlpha(engine::SceneObject& obj, float alpha);

  void Start() override;
  void Update() override;

 private:
  void Step();
  void Apply(float factor);
  bool ended_ = false;
};
