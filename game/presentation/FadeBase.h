#pragma once
// A timed tween of one number from startValue to endValue over fadeTime seconds of scaled time, reported to
// the listeners every frame until it ends; a time of 0 or less never runs.
#include <functional>
#include <vector>

#include "engine/core/Component.h"

class FadeBase : public engine::Component {
 public:
  using MyCallback = std::function<void(float value, bool isEnd)>;

  float fadeTime = 1;
  float startValue = 0;
  float endValue = 1;
  float timer = 0;
  float value = 0;
  std::vector<MyCallback> callbacks;  // called in the order added

  void AddCallback(MyCallback callback);

  void Start() override;
  void Update() override;
};
