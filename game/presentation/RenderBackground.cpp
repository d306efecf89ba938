#include "game/presentation/RenderBackground.h"

#include "engine/Camera.h"
#include "engine/SpriteRenderer.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "game/core/GlobalParam.h"

void RenderBackground::SetFadeTarget(engine::SceneObject* prev, engine::SceneObject* current) {
  prevObj = prev;
  currentObj = current;
}

void RenderBackground::Start() {
  int h = GlobalParam::GetMinimumPower2(Rt().screen.height);
  renderTex = engine::RenderTexture::Create(2 * h, h, false);
  if (engine::SceneObject* camera = cameraObj.Get()) {
    camera->SetActive(true);
    if (auto* c = camera->GetComponent<engine::Camera>()) engine::RenderTexture::AttachTo(*c, renderTex);
  }
}

void RenderBackground::Update() {
  if (count == 1) {
    TakeSnapshot();
    if (engine::SceneObject* prev = prevObj.Get()) {
      if (engine::SceneObject* camera = cameraObj.Get()) camera->SetActive(false);
      prev->SetActive(false);
    }
    if (engine::SceneObject* current = currentObj.Get()) current->SetActive(true);
  }
  ++count;
}

void RenderBackground::TakeSnapshot() {
  auto* renderer = GetComponent<engine::SpriteRenderer>();
  if (!renderer || !renderTex) return;
  auto texture = Rt().Service<engine::Renderer>().ReadPixels(*renderTex);
  if (!texture) return;
  renderer->sprite = engine::Sprite::Create(texture, {0.5f, 0.5f});
  engine::Camera* main = engine::Camera::Main(Rt());
  float height = renderer->sprite->SizeInUnits().y;
  if (!main || height <= 0) return;
  const engine::Screen& screen = Rt().screen;
  glm::vec3 top = main->ScreenToWorldPoint({float(screen.width), float(screen.height), 0});
  float s = 2 * top.y / height;
  GetTransform().SetLocalScale({s, s, 1});
}
