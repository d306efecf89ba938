#include "game/presentation/FadeBase.h"

#include "engine/core/Runtime.h"

void FadeBase::AddCallback(MyCallback callback) { callbacks.push_back(std::move(callback)); }

void FadeBase::Start() { value = startValue; }

void FadeBase::Update() {
  if (timer >= fadeTime) return;
  timer += Rt().time.deltaTime;
  bool isEnd = timer >= fadeTime;
  value = isEnd ? endValue : startValue + timer * (endValue - startValue) / fadeTime;
  // A listener may add another; only those there when the call began are called.
  for (std::size_t i = 0, n = callbacks.size(); i < n; ++i)
    if (callbacks[i]) callbacks[i](value, isEnd);
}
