/*
 * Adds a fight ability to the roll; the wheel is built and the icon changed just as in the base
 * class.
 */
#include "game/fight/roll/fight_roll_ex.h"

#include "engine/base/ref_ptr.h"

namespace Galdora {

FightRollEx* FightRollEx::create(FightAction action, const DrawChanceHolder& chances,
                                 const RoosterData* rooster, bool attacking, FightAbility ability) {
    return engine::createRef(new FightRollEx(), [&](FightRollEx* roll) {
        // Set before initWithAction, which calls the virtual createProgressBars, so the ability is
        // in place when that override runs.
        roll->_ability = ability;
        return roll->initWithAction(action, chances, rooster, attacking);
    });
}

bool FightRollEx::createProgressBars() {
    return FightRoll::createProgressBars();
}

void FightRollEx::changeIcon(FightAction action) {
    FightRoll::changeIcon(action);
}

}  // namespace Galdora
