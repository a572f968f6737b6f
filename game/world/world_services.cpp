#include "game/world/world_services.h"

#include "game/core/services/service_hooks.h"
#include "game/world/map/map_hooks.h"
#include "game/world/map/top_bar.h"
#include "game/world/tutorial/tutorial_panel.h"
#include "game/world/tutorial/tutorial_system.h"

namespace Galdora {

void WorldServices::install() {
    ServiceHooks& hooks = ServiceHooks::get();
    hooks.purgeTopBar = [] { TopBar::purge(); };
    hooks.purgeTutorialPanel = [] { TutorialPanel::purge(); };
    // A bar that was never made has no warning to show; the next one checks when it is placed.
    hooks.checkChestInventoryFull = [] {
        if (TopBar::hasInstance()) {
            TopBar::getInstance()->checkIsChestInventoryFull();
        }
    };

    // The town map's tutorial steps. Without an overlay (its pictures missing) a step ends at
    // once, so that the map never waits for a step that cannot show.
    MapHooks::get().startTutorialStep = [](int step, LayerExtension* screen,
                                           std::function<void(int)> onClose) {
        TutorialSystem* tutorial = TutorialSystem::getInstance();
        if (!tutorial) {
            if (onClose) {
                onClose(step);
            }
            return;
        }
        if (!tutorial->init(step, screen, {})) {
            return;
        }
        tutorial->setTutorialCloseCallback(
            [onClose](TutorialSteps closed, const std::vector<NodeObjects>&) {
                if (onClose) {
                    onClose(closed);
                }
            });
    };
}

}  // namespace Galdora
