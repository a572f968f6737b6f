#pragma once

#include "game/core/ui/system_popup.h"

namespace Galdora {

// Tells the player that the opponent uses items this client version does not know, and offers
// the game's store page (configuration 92, for the build's market). The button opens the page
// and leaves the popup open; the close button closes it.
class UpdateToFightPopup : public SystemPopup {
  public:
    static constexpr int kStorePageConfig = 92;

    static UpdateToFightPopup* create();

    const char* getTypeName() const override { return "UpdateToFightPopup"; }

  private:
    UpdateToFightPopup() = default;
    bool init() override;
};

}  // namespace Galdora
