/*
 * Decides on entry whether an interstitial is due. If not, it triggers the exit at once; if so, it
 * shows the ad and starts a held load of the map. The count it tests is raised by SequenceReadyGo,
 * and the load it stores is released by SequenceExit.
 */
#include "game/play/SequenceInterstitial.h"

#include "engine/anim/StateMachine.h"
#include "engine/core/Runtime.h"
#include "game/ads/FolderInterstitial.h"
#include "game/core/GlobalParam.h"
#include "game/core/PlayerMisc.h"
#include "game/play/ControlSequence.h"

void SequenceInterstitial::OnStateEnter(engine::StateMachine& machine, const engine::StateInfo& state) {
  SequenceBase::OnStateEnter(machine, state);
  // The base clears this trigger only for touchToExit states; here a leftover one would end the
  // state while the ad is up.
  machine.ResetTrigger(ControlSequence::kExit);
  ControlSequence* sequence = Sequence(machine);
  PlayerMisc* misc = GlobalParam::playerMisc(machine.Rt());
  FolderInterstitial* folder = sequence ? sequence->interstitialFolder.Get() : nullptr;
  // With interstitialMax at 3, counts 1 and 2 pass on and 3 shows the ad. When the ad is not ready
  // the count is kept, so the next play tries again.
  if (!misc || misc->interstitialCount < misc->interstitialMax || !folder || !folder->IsEnablePlay()) {
    machine.SetTrigger(ControlSequence::kExit);
    return;
  }
  misc->interstitialCount = 0;
  folder->Show();
  // The map loads behind the ad; the exit lets it in once the ad has closed.
  sequence->heldMapLoad = machine.Rt().scenes.LoadSceneAsync("Map", engine::LoadMode::Single);
  // Keeps the loaded map from replacing the play until SequenceExit sets the flag to true.
  sequence->heldMapLoad->allowSceneActivation = false;
  sequence->HideAll();
}
