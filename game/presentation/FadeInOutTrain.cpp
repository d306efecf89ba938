#include "game/presentation/FadeInOutTrain.h"

#include "engine/SpriteRenderer.h"
#include "engine/core/SceneObject.h"

void FadeInOutTrain::UpdateAlpha(engine::SceneObject& obj, float alpha) {
  FadeInOut::UpdateAlpha(obj, (2 - alpha) * alpha);
  // Depth and material are the fading object's own, also when only its children fade.
  engine::SceneObject& own = Object();
  glm::vec3 p = own.transform.LocalPosition();
  own.transform.SetLocalPosition({p.x, p.y, 2 - alpha});
  if (auto* sprite = own.GetComponent<engine::SpriteRenderer>())
    sprite->InstanceMaterial().SetFloat("_ParentAlpha", 1);
}
