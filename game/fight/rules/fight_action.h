#pragma once

namespace Galdora {

// The action of one turn, and the action kinds of the online fight's action records.
enum class FightAction : int {
    Punch = 0,
    FirstWeapon = 1,
    SecondWeapon = 2,
    NoItem = 3,
    Shield = 4,
    Consumable = 5,
    Rage = 6,
};

inline constexpr int kFightActionCount = 7;

inline constexpr bool isFightAction(int value) {
    return value >= 0 && value < kFightActionCount;
}

// What an online action event carries: a graded attack, a graded defence, or the attack to
// play at once.
enum class FightActionType : int { Attack = 0, Defense = 1, Execute = 2 };

inline constexpr bool isFightActionType(int value) {
    return value >= 0 && value <= 2;
}

// The ability a fighter brings when it is switched in during the online fight; 0 for none.
enum class FightAbility : int {
    None = 0,
    Heal = 1,
    Damage = 2,
    RemoveWeapon = 3,
    LockWeapons = 4,
};

}  // namespace Galdora
