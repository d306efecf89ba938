#include "game/presentation/FadeInOutTrain.h"

#include "engine/SpriteRenderer.h"
#include "engine/core/SceneObject.h"

void FadeInOutTrain::UpdateAlpha(engine::SceneObject& obj, float alpha) {
  FadeInOut::UpdateAlpha(obj, (2 - alpha) * alpha);
  glm::vec3 p = obj.transform.LocalPosition();
  obj.transform.SetLocalPosition({p.x, p.y, 2 - alpha});
  if (auto* sprite = obj.GetComponent<engine::SpriteRenderer>())
    sprite->InstanceMaterial().SetFloat("_ParentAlpha", 1);
}
