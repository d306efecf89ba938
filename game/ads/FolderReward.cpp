/*
 * Shares its sequence reference with the child providers on creation, then forwards each call to
 * the provider selected at that moment. Without a provider the calls do nothing and the offer
 * counts as unavailable.
 */
#include "game/ads/FolderReward.h"

#include "engine/core/SceneObject.h"
#include "game/ads/AdsRewardBase.h"

void FolderReward::OnCreated() {
  for (engine::SceneObject* child : Object().Children())
    if (auto* provider = child->GetComponent<AdsRewardBase>()) provider->controlSequence = controlSequence;
}

AdsRewardBase* FolderReward::GetUseReward() const {
  engine::SceneObject* child = Object().GetChild(useRewardIndex);
  return child ? child->GetComponent<AdsRewardBase>() : nullptr;
}

bool FolderReward::IsEnableUseReward() {
  AdsRewardBase* provider = GetUseReward();
  return provider && provider->IsEnableUseReward();
}

void FolderReward::Show() {
  if (AdsRewardBase* provider = GetUseReward()) provider->Show();
}

void FolderReward::Cancel() {
  if (AdsRewardBase* provider = GetUseReward()) provider->Cancel();
}

void FolderReward::SetFunc(std::function<void()> show, std::function<void()> start,
                           std::function<void()> success, std::function<void()> failed,
                           std::function<void()> close) {
  // Only the currently selected provider gets the callbacks, so a later change of useRewardIndex
  // needs another SetFunc. Call it before Show, which already reports through funcShow.
  if (AdsRewardBase* provider = GetUseReward())
    provider->SetFunc(std::move(show), std::move(start), std::move(success), std::move(failed),
                      std::move(close));
}
