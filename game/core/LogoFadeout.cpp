/*
 * Prepares an offscreen camera at start and later turns its picture into the fade image. Start has
 * to run before CreateTexture, as it attaches the render target that the renderer reads back. A
 * missing camera or image skips only the steps that need it.
 */
#include "game/core/LogoFadeout.h"

#include <string>

#include "engine/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

void LogoFadeout::Start() {
  engine::Runtime& rt = Rt();
  rt.scenes.KeepAcrossLoads(Object());
  engine::Camera* camera = renderCamera.Get();
  if (!camera) return;
  if (engine::Camera* main = engine::Camera::Main(Rt())) camera->CopyFrom(*main);
  const engine::Screen& screen = rt.screen;
  engine::RenderTexture::AttachTo(*camera,
                                  engine::RenderTexture::Create(screen.width / 2, screen.height / 2, false));
  engine::Log::Info("render tex: " + std::to_string(screen.width) + "," + std::to_string(screen.height) +
                    " => " + std::to_string(camera->targetWidth) + "," +
                    std::to_string(camera->targetHeight));
}

void LogoFadeout::CreateTexture() {
  engine::Runtime& rt = Rt();
  engine::Camera* camera = renderCamera.Get();
  engine::Image* image = fadeImage.Get();
  if (camera && image) {
    // Three sources in turn: the callback, the renderer's read-back of the target, then a texture
    // that has only a size.
    std::shared_ptr<engine::Texture> texture = readBack ? readBack(*camera) : nullptr;
    if (!texture) {
      if (auto target = engine::RenderTexture::Of(*camera))
        texture = rt.Service<engine::Renderer>().ReadPixels(*target);
    }
    if (!texture) {
      texture = std::make_shared<engine::Texture>();
      texture->name = "render tex";
      texture->width = camera->TargetWidth();
      texture->height = camera->TargetHeight();
    }
    image->sprite = engine::Sprite::Create(std::move(texture), {0, 0});
  }
  if (image) {
    engine::Material& material = image->InstanceMaterial();
    // The casts keep the fraction: 1080 / 1920 gives 0.5625, where int division would give 0.
    material.SetFloat("_Aspect", static_cast<float>(rt.screen.width) / static_cast<float>(rt.screen.height));
    material.SetFloat("_DebugTime", 0);
  }
  // Switched off only now, as the picture had to be read from it first.
  if (camera) camera->Object().SetActive(false);
  if (image) image->Object().SetActive(true);
  // The object is kept across scene loads, so it has to end itself.
  rt.Destroy(&Object(), kShowSeconds);
}
