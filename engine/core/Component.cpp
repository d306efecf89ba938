/*
 * Tracks whether a component is live and runs its enable and disable callbacks. State is updated
 * before the runtime or a callback hears of it, so code they run sees the new values.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {

Component::~Component() {
  // A component that was not attached to an object has nothing to unregister.
  if (object_) object_->Rt().Unregister(*this);
}

Transform& Component::GetTransform() const { return object_->transform; }
Runtime& Component::Rt() const { return object_->Rt(); }

bool Component::IsPendingDestroy() const { return pendingDestroy_ || object_->IsPendingDestroy(); }

void Component::RefreshLive() {
  const bool was = live_;
  live_ = awoken_ && enabled_ && object_ && object_->activeInHierarchy_ && !pendingDestroy_ &&
          !object_->pendingDestroy_;
  // The runtime is told of changes only, not of each refresh.
  if (live_ != was) object_->Rt().LiveChanged(*this);
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  RefreshLive();
  // Before waking, just the flag is stored; no callback runs.
  if (!awoken_) return;
  Runtime& rt = Rt();
  if (enabled && live_ && !enableNotified_) {
    // Pairs the callbacks: OnDisabled runs here only after an OnEnabled. Set before the call, so
    // an OnEnabled that disables its own component still gets its OnDisabled.
    enableNotified_ = true;
    rt.Guard(this, "OnEnabled", [&] { OnEnabled(); });
  } else if (!enabled && enableNotified_) {
    enableNotified_ = false;
    rt.Guard(this, "OnDisabled", [&] { OnDisabled(); });
  }
}

std::string Component::TypeName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free. If it fails, the mangled name
  // is used.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  auto colon = name.rfind("::");
  // "engine::AudioSource" becomes "AudioSource".
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace engine
