#include "engine/input/Input.h"

#include "engine/input/ScriptedInputSource.h"

namespace engine {

Input::Input(Runtime& runtime) : runtime_(runtime) { runtime_.AddSystem(FramePhase::Input, *this); }

Input::~Input() { runtime_.RemoveSystem(*this); }

Input& Input::Current() { return Runtime::Current().Service<Input>(); }

ScriptedInputSource& Input::UseScriptedSource() {
  if (auto* scripted = dynamic_cast<ScriptedInputSource*>(source_.get())) return *scripted;
  auto scripted = std::make_shared<ScriptedInputSource>(true);
  ScriptedInputSource& ref = *scripted;
  source_ = std::move(scripted);
  return ref;
}

void Input::Step(Runtime&) {
  if (source_) {
    source_->Gather(frame_);
    return;
  }
  bool touch = frame_.touchSupported;
  frame_ = InputFrame{};
  frame_.touchSupported = touch;
}

}  // namespace engine
