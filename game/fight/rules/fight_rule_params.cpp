/*
 * Copies numbered configuration lists and server options into one plain value, and reads those
 * lists with 0 for a place they do not have.
 */
#include "game/fight/rules/fight_rule_params.h"

#include "game/core/data/game_configs.h"
#include "game/core/data/game_options.h"

namespace Galdora {

namespace {

// Keeps the order of the configuration list, because the rules find a number by its index, which
// is a race or a fixed parameter place.
std::vector<double> numbers(ConfigType number) {
    std::vector<double> list;
    for (const ConfigValue& value : GameConfigs::getInstance()->getConfig(number).asList()) {
        list.push_back(value.asDouble());
    }
    return list;
}

}  // namespace

FightRuleParams FightRuleParams::fromGame() {
    const auto* configs = GameConfigs::getInstance();
    const ServerOptions& options = GameOptions::getInstance()->getServerOptions();
    FightRuleParams params;
    params.defenseCooldown = configs->getConfig(4).asInt();
    params.punchDrawChance = numbers(98);
    params.dodgeChance = numbers(99);
    params.criticalChance = numbers(100);
    params.punchDamage = numbers(101);
    params.itemDamage = numbers(102);
    params.consumableDamage = numbers(103);
    params.defense = numbers(104);
    params.defenseRation = numbers(105);
    params.ankhRestorePercentage = options.ankhRestorePercentage;
    params.healthPotionRestorePercentage = options.healthPotionRestorePercentage;
    params.defenseLevelBoost = options.defenseLevelBoost;
    params.criticalMult = options.criticalMult;
    params.opponentDamageFactor = options.opponentDamageFactor;
    return params;
}

double FightRuleParams::forRace(const std::vector<double>& list, Race race) {
    // Races count from 1, so race 2 reads list[1]. The test comes before the subtraction because
    // race 0 would otherwise become a huge unsigned index.
    return race >= 1 ? entry(list, static_cast<size_t>(race - 1)) : 0.0;
}

double FightRuleParams::entry(const std::vector<double>& list, size_t index) {
    return index < list.size() ? list[index] : 0.0;
}

}  // namespace Galdora
