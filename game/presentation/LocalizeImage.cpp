#include "game/presentation/LocalizeImage.h"

#include "engine/SpriteRenderer.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/core/MyDebug.h"

void LocalizeImage::Start() {
  // Without a Japanese picture the scene's one stays rather than leaving the element blank.
  if (!spriteJP || !MyDebug::IsJapanese(Rt())) return;
  if (auto* image = GetComponent<engine::Image>()) {
    image->sprite = spriteJP;
    image->SetNativeSize();
  }
  if (auto* renderer = GetComponent<engine::SpriteRenderer>()) renderer->sprite = spriteJP;
}
