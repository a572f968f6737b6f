#pragma once

#include "game/core/ui/system_popup.h"

namespace Galdora {

// Tells the player that the game server is in maintenance. Its button, the close button and a
// touch outside the frame close it.
class MaintenancePopup : public SystemPopup {
  public:
    static MaintenancePopup* create();

    const char* getTypeName() const override { return "MaintenancePopup"; }

  private:
    MaintenancePopup() = default;
    bool init() override;
};

}  // namespace Galdora
