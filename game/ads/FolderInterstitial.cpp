/*
 * Hands its sequence reference to the providers on its children when created. After that each call
 * looks up the selected child afresh, so a changed useIndex counts from the next call.
 */
#include "game/ads/FolderInterstitial.h"

#include "engine/core/SceneObject.h"
#include "game/ads/AdsInterstitialBase.h"

void FolderInterstitial::OnCreated() {
  for (engine::SceneObject* child : Object().Children())
    if (auto* provider = child->GetComponent<AdsInterstitialBase>())
      provider->controlSequence = controlSequence;
}

AdsInterstitialBase* FolderInterstitial::GetUseAds() const {
  engine::SceneObject* child = Object().GetChild(useIndex);
  return child ? child->GetComponent<AdsInterstitialBase>() : nullptr;
}

bool FolderInterstitial::IsEnablePlay() {
  AdsInterstitialBase* provider = GetUseAds();
  // Without a provider the answer is simply that nothing can be played.
  return provider && provider->IsEnablePlay();
}

void FolderInterstitial::Show() {
  if (AdsInterstitialBase* provider = GetUseAds()) provider->Show();
}
