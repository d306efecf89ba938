#pragma once
// The input of the current frame, gathered once from its source in the frame's input phase (before the
// per-frame hooks); everyone reads the same frame. Without a source every frame is empty.
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/InputFrame.h"
#include "engine/input/InputSource.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

class ScriptedInputSource;

class Input : public FrameSystem {
 public:
  explicit Input(Runtime& runtime);
  ~Input() override;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  void SetSource(std::shared_ptr<InputSource> source) { source_ = std::move(source); }
  InputSource* Source() const { return source_.get(); }
  /// The scripted source in use, installing a new one (with touch) if another kind or none is set.
  ScriptedInputSource& UseScriptedSource();

  bool TouchSupported() const { return frame_.touchSupported; }
  int TouchCount() const { return static_cast<int>(frame_.touches.size()); }
  const Touch& GetTouch(int index) const { return frame_.touches.at(static_cast<std::size_t>(index)); }
  const std::vector<Touch>& Touches() const { return frame_.touches; }

  /// Mouse button 0 is the left one.
  bool GetMouseButtonDown(int button) const { return Flag(frame_.mouseDown, button); }
  bool GetMouseButton(int button) const { return Flag(frame_.mouseHeld, button); }
  bool GetMouseButtonUp(int button) const { return Flag(frame_.mouseUp, button); }
  glm::vec2 MousePosition() const { return frame_.mousePosition; }

  bool GetKeyDown(KeyCode key) const { return KeyFlag(frame_.keysDown, key); }
  bool GetKey(KeyCode key) const { return KeyFlag(frame_.keysHeld, key); }
  bool GetKeyUp(KeyCode key) const { return KeyFlag(frame_.keysUp, key); }

  const InputFrame& Frame() const { return frame_; }

  /// Filters see each gathered frame before anything reads it and may take input away (an overlay that
  /// owns the screen, such as a full-screen ad). Returns an id for RemoveFilter.
  using Filter = std::function<void(InputFrame&)>;
  int AddFilter(Filter filter);
  void RemoveFilter(int id);

  /// Observers see each gathered frame as its source gave it, before the filters (a recorder). An observer
  /// may round the frame to what it keeps, so that the game sees exactly what a replay will give it.
  using Observer = std::function<void(InputFrame&)>;
  int AddObserver(Observer observer);
  void RemoveObserver(int id);

  void Step(Runtime& runtime) override;

 private:
  template <class A>
  static bool Flag(const A& flags, int button) {
    return button >= 0 && button < static_cast<int>(flags.size()) && flags[static_cast<std::size_t>(button)];
  }
  static bool KeyFlag(const std::bitset<InputFrame::kKeys>& keys, KeyCode key) {
    int k = static_cast<int>(key);
    return k > 0 && k < InputFrame::kKeys && keys[static_cast<std::size_t>(k)];
  }

  Runtime& runtime_;
  std::shared_ptr<InputSource> source_;
  InputFrame frame_;
  std::vector<std::pair<int, Filter>> filters_;
  std::vector<std::pair<int, Observer>> observers_;
  int nextFilter_ = 1;
};

}  // namespace engine
