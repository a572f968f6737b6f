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
    hooks.updateTopBar = [] {
        if (TopBar::hasInstance()) {
            TopBar::getInstance()->updateUI();
        }
    };
    hooks.topBarBackgroundHeight = [] {
        TopBar* bar = TopBar::getInstance();
        return bar ? bar->getBackgroundHeight() : 0.0f;
    };
    ScreenOpeners::get().topBar.set(
        [](LayerExtension* screen, bool showShopShortcuts, bool force, bool showXpBar) {
            if (TopBar* bar = TopBar::getInstance()) {
                bar->changeParent(screen, showXpBar, force, showShopShortcuts);
            }
        });
}

}  // namespace Galdora
