/*
 * Keeps the one shared hook table, which reset overwrites with fresh defaults.
 */
#include "game/core/services/service_hooks.h"

namespace Galdora {

ServiceHooks& ServiceHooks::get() {
    static ServiceHooks hooks;
    return hooks;
}

void ServiceHooks::reset() {
    get() = ServiceHooks();
}

}  // namespace Galdora
