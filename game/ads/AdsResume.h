#pragma once
// The resume panel of the map and the collection screen: inactive until a screen shows it when the player
// comes back to the game. While it is active the rectangle banner shows instead of the bottom banner.
#include "engine/core/Component.h"

class AdsResume : public engine::Component {
 public:
  bool enableShow = true;
  bool existBottom = false;

  /// The screens' rule on returning from the background (pauseStatus false): activate the panel when it may
  /// still be shown and the rectangle banner has loaded. Pausing never shows it.
  void ShowOnResume(bool pauseStatus);

  void OnEnabled() override;
  void OnDisabled() override;
};
