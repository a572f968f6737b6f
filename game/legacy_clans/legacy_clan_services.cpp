/*
 * Registers an opener through which other screens can show the clan information panel without
 * including its header. The panel is pushed as a popup on the caller's screen; a null screen or
 * panel means nothing opens.
 */
#include "game/legacy_clans/legacy_clan_services.h"

#include "game/core/screens/layer_extension.h"
#include "game/core/screens/screen_openers.h"
#include "game/legacy_clans/clan_info_panel.h"

namespace Galdora {

void LegacyClanServices::install() {
    ScreenOpeners::get().clanInfoPanel.set([](LayerExtension* screen, const ClanDetails& details) {
        if (!screen) {
            return;
        }
        if (ClanInfoPanel* panel = ClanInfoPanel::create(nullptr, details, false, false,
                                                         ClanDetails::RoosterRole::None)) {
            screen->pushPopup(panel);
        }
    });
}

}  // namespace Galdora
