/*
 * Keeps one shared hook set, built at first use and overwritten in place by reset.
 */
#include "game/world/map/map_hooks.h"

namespace Galdora {

MapHooks& MapHooks::get() {
    static MapHooks hooks;
    return hooks;
}

void MapHooks::reset() {
    get() = MapHooks();
}

}  // namespace Galdora
