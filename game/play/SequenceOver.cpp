/*
 * Ends the play's action: under its message it hides the bottom-left banner, tells the lanes the
 * game is over and finishes the fever light.
 */
#include "game/play/SequenceOver.h"

#include "engine/anim/StateMachine.h"
#include "engine/core/SceneObject.h"
#include "game/ads/AdsFolder.h"
#include "game/ads/BannerVisibility.h"
#include "game/core/GlobalParam.h"
#include "game/lanes/LaneFolder.h"
#include "game/play/ControlSequence.h"

void SequenceOver::OnStateEnter(engine::StateMachine& machine, const engine::StateInfo& state) {
  SequenceMessage::OnStateEnter(machine, state);
  // Done before the controller is looked up, so the banner goes even without one. Closing a menu
  // with isUseAdsBanner shows it again.
  if (AdsFolder* ads = GlobalParam::ads()) SetBannerVisible(ads->bottomLeftBanner, false);
  ControlSequence* sequence = Sequence(machine);
  if (!sequence) return;
  if (sequence->laneFolder) sequence->laneFolder->GameOver();
  if (engine::StateMachine* light = sequence->feverLightAnimator.Get())
    if (light->Object().ActiveInHierarchy()) light->SetTrigger("Done");
}
