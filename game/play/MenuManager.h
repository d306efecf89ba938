#pragma once
// One of the play's menus (pause, reward offer, resume): its button labels in the player's language and
// the rectangle banner shown while it is open.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Button;
}

class MenuManager : public engine::Component {
 public:
  engine::Ref<engine::Button> cancelButton;
  bool isUseAdsBanner = false;
  /// Labels of the buttons in English, one line per child of the menu; empty keeps the scene's labels.
  std::string buttonText;
  std::string buttonTextJP;

  /// Whether the rectangle banner has loaded (the same for every menu).
  bool IsAdsLoadDone() const;
  /// Presses the cancel button as the player would.
  void Cancel();

  void Start() override;
  void OnEnabled() override;
  void OnDisabled() override;
};
