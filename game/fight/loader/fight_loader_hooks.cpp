/*
 * Holds the one shared hook set, made on first use and resettable.
 */
#include "game/fight/loader/fight_loader_hooks.h"

namespace Galdora {

FightLoaderHooks& FightLoaderHooks::get() {
    static FightLoaderHooks hooks;
    return hooks;
}

void FightLoaderHooks::reset() {
    get() = FightLoaderHooks();
}

}  // namespace Galdora
