/*
 * Gathers one input frame per runtime step and hands it to the observers, then the filters, before
 * the getters serve it. The object registers itself with the runtime and unregisters on
 * destruction, so the runtime must outlive it.
 */
#include "engine/input/Input.h"

#include "engine/input/ScriptedInputSource.h"

namespace engine {

Input::Input(Runtime& runtime) : runtime_(runtime) { runtime_.AddSystem(FramePhase::Input, *this); }

Input::~Input() { runtime_.RemoveSystem(*this); }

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
  } else {
    // Touch support describes the device rather than the frame, so it survives the reset.
    bool touch = frame_.touchSupported;
    frame_ = InputFrame{};
    frame_.touchSupported = touch;
  }
  for (std::size_t i = 0; i < observers_.size(); ++i) observers_[i].second(frame_);
  for (std::size_t i = 0; i < filters_.size(); ++i) filters_[i].second(frame_);
}

int Input::AddFilter(Filter filter) {
  // Filters and observers draw ids from one counter, but an id works just with its own kind's
  // Remove call.
  filters_.emplace_back(nextFilter_, std::move(filter));
  return nextFilter_++;
}

void Input::RemoveFilter(int id) {
  std::erase_if(filters_, [id](auto& f) { return f.first == id; });
}

int Input::AddObserver(Observer observer) {
  observers_.emplace_back(nextFilter_, std::move(observer));
  return nextFilter_++;
}

void Input::RemoveObserver(int id) {
  std::erase_if(observers_, [id](auto& o) { return o.first == id; });
}

}  // namespace engine
