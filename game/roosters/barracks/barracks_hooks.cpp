/*
 * Keeps one shared set of hooks; reset replaces it with fresh defaults.
 */
#include "game/roosters/barracks/barracks_hooks.h"

namespace Galdora {

BarracksHooks& BarracksHooks::get() {
    static BarracksHooks hooks;
    return hooks;
}

void BarracksHooks::reset() {
    get() = BarracksHooks();
}

}  // namespace Galdora
