/*
 * Start points the camera at a fresh render texture, and Update counts frames until the picture
 * can be taken and the objects switched. SetFadeTarget has to come before that second update,
 * since the switch happens only once.
 */
#include "game/presentation/RenderBackground.h"

#include "engine/Camera.h"
#include "engine/SpriteRenderer.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "game/core/GlobalParam.h"
#include "game/presentation/FullScreenSprite.h"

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
  // The first update passes with count 0, which leaves the camera a frame to draw into the
  // texture.
  if (count == 1) {
    TakeSnapshot();
    // Without a previous object the camera is left on as well.
    if (engine::SceneObject* prev = prevObj.Get()) {
      if (engine::SceneObject* camera = cameraObj.Get()) camera->SetActive(false);
      prev->SetActive(false);
    }
    if (engine::SceneObject* current = currentObj.Get()) current->SetActive(true);
  }
  ++count;
}

void RenderBackground::TakeSnapshot() {
  if (!GetComponent<engine::SpriteRenderer>() || !renderTex) return;
  FullScreenSprite::ShowFullHeight(*this, Rt().Service<engine::Renderer>().ReadPixels(*renderTex));
}
