/*
 * Holds the one shared hook table; reset assigns fresh defaults in place.
 */
#include "game/core/data/core_hooks.h"

namespace Galdora {

CoreHooks& CoreHooks::get() {
    static CoreHooks hooks;
    return hooks;
}

void CoreHooks::reset() {
    get() = CoreHooks();
}

}  // namespace Galdora
