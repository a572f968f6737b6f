#pragma once

namespace Galdora {

// The draw chances of one side of the classic fight: the current chances that the automatic
// choice rolls over, and the initial ones that some actions return to and the roll draws.
struct DrawChanceHolder {
    // The punch chance after a punch from the lowest start value; the roll shows no punch band.
    static constexpr int kNoPunchBand = -10;

    // The punch chance the roll uses: the stored value when it is at least 1 or below -2, and 1
    // for -2 to 0 (a punch keeps a small share after a few punches in a row).
    int getPunch() const { return punch > 0 || punch < -2 ? punch : 1; }
    // The initial punch chance the wheel shows: the value when above 0, none for -10, else 1.
    int getInitialPunch() const {
        if (initialPunch > 0) {
            return initialPunch;
        }
        return initialPunch == kNoPunchBand ? 0 : 1;
    }
    void resetPunchChance() { punch = initialPunch; }

    int punch = 0;
    int firstWeapon = 0;
    int secondWeapon = 0;
    int consumable = 0;
    int initialPunch = 0;
    int initialFirstWeapon = 0;
    int initialSecondWeapon = 0;
    int initialConsumable = 0;
};

}  // namespace Galdora
