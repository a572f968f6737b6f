#pragma once

#include <vector>

#include "game/roosters/rooster_body_parts_data.h"

namespace Galdora {

// The server values the fight rules read: numbered configuration entries and server options,
// taken once per fight so that the rules themselves are pure functions of their arguments.
struct FightRuleParams {
    // The values of the running game (GameConfigs and GameOptions).
    static FightRuleParams fromGame();

    // Entry race - 1 of a per-race list; 0 for a race the list does not cover.
    static double forRace(const std::vector<double>& list, Race race);
    // Entry index of a list; 0 when the list is shorter.
    static double entry(const std::vector<double>& list, size_t index);

    // 4 "defenseCooldown": the shield's maximum cool-down.
    int defenseCooldown = 0;
    // 98 "punchDrawChanceParams", by race: the initial punch chance (and the online punch
    // weight).
    std::vector<double> punchDrawChance;
    // 99 "dodgeChanceParams": logarithm base, flat part, agility divisor, good-defence bonus.
    std::vector<double> dodgeChance;
    // 100 "criticalChanceParams": logarithm base, flat part, unused, cap.
    std::vector<double> criticalChance;
    // 101 "punchDamageParams", by race: punch damage per point of strength.
    std::vector<double> punchDamage;
    // 102 "itemDamageParams", by race: weapon damage multiplier.
    std::vector<double> itemDamage;
    // 103 "consumableDamageParams", by race: exponent of the level for consumables.
    std::vector<double> consumableDamage;
    // 104 "defenseParams", by the defender's race: defence percentage factor.
    std::vector<double> defense;
    // 105 "defenseRation": factor of charisma, factor of armour.
    std::vector<double> defenseRation;

    float ankhRestorePercentage = 0.3f;
    float healthPotionRestorePercentage = 0.5f;
    float defenseLevelBoost = 2;
    float criticalMult = 1.5f;
    float opponentDamageFactor = 1;
};

}  // namespace Galdora
