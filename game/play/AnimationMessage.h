#pragma once
// The big message of a play ("ready", "go", time over, unlock): its picture in the player's language; its
// own state machine ends the message after the trigger "Done".
#include <memory>
#include <vector>

#include "engine/EnumReflect.h"
#include "engine/Sprite.h"
#include "engine/core/Handle.h"
#include "game/play/AnimationBase.h"

namespace engine {
class Image;
}

class AnimationMessage : public AnimationBase {
 public:
  /// The message graph's trigger that sends it out.
  static constexpr const char* kDone = "Done";

  ENGINE_NESTED_ENUM(MessageType, Ready, Go, Oaiso, Get)

  engine::Ref<engine::Image> image;
  /// English pictures, by MessageType.
  std::vector<std::shared_ptr<engine::Sprite>> spriteArray;
  /// Japanese pictures, by MessageType.
  std::vector<std::shared_ptr<engine::Sprite>> spriteArrayJp;

  /// Shows the message's picture at its own size.
  void SetImage(MessageType messageType);
  /// Ends the message's animation.
  void DoneShow();
  void RandomTest(AnimationTestManager* atManager) override;
};
