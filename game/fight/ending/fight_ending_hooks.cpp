/*
 * Holds one shared set of hooks, built on first use; reset restores the defaults.
 */
#include "game/fight/ending/fight_ending_hooks.h"

namespace Galdora {

FightEndingHooks& FightEndingHooks::get() {
    static FightEndingHooks hooks;
    return hooks;
}

void FightEndingHooks::reset() {
    get() = FightEndingHooks();
}

}  // namespace Galdora
