/*
 * Holds the one shared hook set and restores its no-op defaults.
 */
#include "game/core/screens/request_hooks.h"

namespace Galdora {

RequestHooks& RequestHooks::get() {
    static RequestHooks hooks;
    return hooks;
}

void RequestHooks::reset() {
    get() = RequestHooks();
}

}  // namespace Galdora
