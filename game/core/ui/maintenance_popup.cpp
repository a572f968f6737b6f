/*
 * Fills the shared system popup with the maintenance texts and makes its button close it.
 */
#include "game/core/ui/maintenance_popup.h"

namespace Galdora {

namespace {
const char* const kMaintenanceTitleKey = "MAINTENANCE_TITLE";
const char* const kMaintenanceBodyKey = "NETWORK_ERROR_MAINTENACE_MODE";
const char* const kButtonKey = "OK";
}  // namespace

MaintenancePopup* MaintenancePopup::create() {
    return engine::createRef(new MaintenancePopup(), [](MaintenancePopup* p) { return p->init(); });
}

bool MaintenancePopup::init() {
    // The three keys are title, body and button; the lambda is the button's action.
    if (!initSystemPopup({kMaintenanceTitleKey, kMaintenanceBodyKey, kButtonKey},
                         [this] { popThis(); })) {
        return false;
    }
    // Set once the base popup has been built.
    setCloseOnOutsideTouch(true);
    return true;
}

}  // namespace Galdora
