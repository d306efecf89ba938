#pragma once
// The common part of every play state: its sounds, whether it allows pausing, and whether a finished touch
// leaves it (through the trigger "Exit").
#include <string>

#include "game/sound/AttachStateSound.h"

class ControlSequence;
class TextBase;

class SequenceBase : public AttachStateSound {
 public:
  bool enablePause = false;
  bool touchToExit = false;

  void OnStateEnter(engine::StateMachine& machine, const engine::StateInfo& state) override;
  void OnStateUpdate(engine::StateMachine& machine, const engine::StateInfo& state) override;

 protected:
  /// The play controller on the state machine's object.
  static ControlSequence* Sequence(engine::StateMachine& machine);
  /// Writes a label of the play screen, if it is there.
  static void SetText(TextBase* label, const std::string& text);
};
