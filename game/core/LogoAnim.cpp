/*
 * Times the logo and the background loads from one Update. The loads start after a short delay and
 * are held; when the logo time is up, Update asks for the snapshot, releases every load and
 * disables itself, so the ending runs once.
 */
#include "game/core/LogoAnim.h"

#include <cstdio>

#include "engine/core/Runtime.h"
#include "game/core/LogoFadeout.h"
#include "game/core/SkeletonAnimation.h"

namespace {
std::string TwoDecimals(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  return buffer;
}
}  // namespace

LogoAnim::LogoAnim()
    : sceneNameArray{{"Data", engine::LoadMode::Additive}, {"Map", engine::LoadMode::Single}} {}

void LogoAnim::Start() {
  if (engine::Text* text = debugText.Get()) text->text.clear();
}

void LogoAnim::Update() {
  engine::Runtime& rt = Rt();
  // The empty list doubles as the sign that nothing was started yet.
  if (rt.time.realtimeSinceStartup > kLoadDelay && asyncDic.empty()) StartLoads();
  ShowProgress();
  timer += rt.time.deltaTime;
  SkeletonAnimation* skeleton = skeletonAnimation.Get();
  float timeScale = skeleton ? skeleton->timeScale : 1.0f;
  // At animation speed 2 the logo lasts 4 / 2 = 2 seconds.
  if (timer > kLogoSeconds / timeScale) {
    // The snapshot comes before the activation, while the logo is still on the screen.
    if (LogoFadeout* fadeout = logoFadeout.Get()) fadeout->CreateTexture();
    for (auto& [name, load] : asyncDic) load->allowSceneActivation = true;
    SetEnabled(false);
  }
}

void LogoAnim::StartLoads() {
  for (auto& [name, mode] : sceneNameArray) {
    auto load = Rt().scenes.LoadSceneAsync(name, mode);
    load->allowSceneActivation = false;
    asyncDic.emplace_back(name, std::move(load));
  }
}

void LogoAnim::ShowProgress() {
  engine::Text* text = debugText.Get();
  if (!text) return;
  std::string out = "Loading: " + TwoDecimals(timer);
  for (auto& [name, load] : asyncDic) out += "\n" + name + ": " + TwoDecimals(load->Progress());
  text->text = out;
}
