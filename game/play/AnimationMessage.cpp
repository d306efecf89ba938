/*
 * Picks the message picture by language and type, and leaves the ending to the object's state
 * machine.
 */
#include "game/play/AnimationMessage.h"

#include "engine/anim/StateMachine.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "game/core/MyDebug.h"
#include "game/core/UtilEnum.h"

void AnimationMessage::SetImage(MessageType messageType) {
  const auto& sprites = MyDebug::IsJapanese(Rt()) ? spriteArrayJp : spriteArray;
  auto index = static_cast<std::size_t>(messageType);
  // A picture list too short for the type leaves the current picture in place.
  if (!image || index >= sprites.size()) return;
  image->sprite = sprites[index];
  // Has to follow the sprite change, because the native size comes from the sprite now set.
  image->SetNativeSize();
}

void AnimationMessage::DoneShow() {
  if (auto* machine = GetComponent<engine::StateMachine>()) machine->SetTrigger(kDone);
}

void AnimationMessage::RandomTest(AnimationTestManager*) {
  SetImage(UtilEnum::GetRandom<MessageType>(Rt().random));
}
