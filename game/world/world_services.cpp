#include "game/world/world_services.h"

#include "game/core/screens/screen_openers.h"
#include "game/core/services/service_hooks.h"
#include "game/world/map/top_bar.h"

namespace Galdora {

void WorldServices::install() {
    ServiceHooks& hooks = ServiceHooks::get();
    hooks.purgeTopBar = [] { TopBar::purge(); };
    // A bar that was never made has no warning to show; the next one checks when it is placed.
    hooks.checkChestInventoryFull = [] {
        if (TopBar::hasInstance()) {
            TopBar::getInstance()->checkIsChestInventoryFull();
        }
    };
    ScreenOpeners::get().topBar.set(
        [](LayerExtension* screen, bool shopShortcuts, bool force, bool xpBar) {
            if (TopBar* bar = TopBar::getInstance()) {
                bar->changeParent(screen, xpBar, force, shopShortcuts);
            }
        });
}

}  // namespace Galdora
