/*
 * Holds the player's league state and reward table in one lazily created instance that the panels
 * read. Server replies go through init, which takes over the league and the last result, while the
 * configuration goes through initLeagueRewards, which fills the table the reward getters search.
 * The two are independent and can come in either order. purge empties the state but keeps the
 * instance, whereas destroyInstance ends it, and pointers from getInstance end with it.
 */
#include "game/social/league_system.h"

#include <rapidjson/document.h>

#include <array>
#include <charconv>
#include <string_view>

#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/data/parser_helper.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;

// A static inside the function is built on first use, so it does not depend on the start-up order
// of other files' globals.
std::unique_ptr<LeagueSystem>& leagueSystemInstanceSlot() {
    static std::unique_ptr<LeagueSystem> instance;
    return instance;
}

int intOr(const Json& object, const char* key, int fallback) {
    return ParserHelper::tryGetValueByKey<int>(object, key).value_or(fallback);
}

}  // namespace

bool LeagueConfig::init(const Json& value) {
    _id = intOr(value, "Id", 0);
    _upperLeagueId = intOr(value, "UpperLeagueId", -1);
    _bonusGold = intOr(value, "BonusGold", 0);
    _bonusXp = intOr(value, "BonusXp", 0);
    _maxScore = intOr(value, "MaxScore", 0);
    _minScore = intOr(value, "MinScore", 0);
    _icon = ParserHelper::tryGetValueByKey<std::string>(value, "Icon").value_or("");
    return true;
}

std::string LeagueConfig::getName() const {
    return GameHelpers::formatLocalized(
        GameOptions::getInstance()->getLocalizedString(std::string("LEAGUE_NAME_%d")), _id);
}

LeagueSystem* LeagueSystem::getInstance() {
    auto& instance = leagueSystemInstanceSlot();
    if (!instance) {
        instance.reset(new LeagueSystem());
    }
    return instance.get();
}

void LeagueSystem::destroyInstance() {
    leagueSystemInstanceSlot().reset();
}

bool LeagueSystem::init(const Json& value) {
    if (!ParserHelper::memberValid(value, "leagueInfo")) {
        return true;
    }
    const Json& info = ParserHelper::getMember(value, "leagueInfo");
    // Values are collected in locals and assigned only after all five were read, so a bad third
    // item cannot leave a new league beside old rewards.
    std::array<int, 5> numbers{};
    int64_t periodTime = 0;
    try {
        for (unsigned i = 0; i < numbers.size(); ++i) {
            // The period time does not fit the int array, so item 1 is read apart and numbers[1]
            // stays 0.
            if (i == 1) {
                periodTime = ParserHelper::getArrayItem<long long>(info, i);
            } else {
                numbers[i] = ParserHelper::getArrayItem<int>(info, i);
            }
        }
    } catch (const std::invalid_argument&) {
        return false;
    }
    _currentLeague = numbers[0];
    _periodTime = periodTime;
    _resultState = numbers[2];
    _resultGem = numbers[3];
    _resultGold = numbers[4];
    _resultCrowns = ParserHelper::tryGetArrayItem<int>(info, 5, 0);
    return true;
}

void LeagueSystem::initLeagueRewards(const Json& config) {
    const Json* rewards = ParserHelper::findMember(config, "leagueReward");
    if (!rewards || !rewards->IsObject()) {
        return;
    }
    for (const auto& entry : rewards->GetObject()) {
        if (!entry.value.IsArray()) {
            continue;
        }
        const std::string_view name(entry.name.GetString(), entry.name.GetStringLength());
        int league = 0;
        std::from_chars(name.data(), name.data() + name.size(), league);
        const int gem = ParserHelper::tryGetArrayItem<int>(entry.value, 0, 0);
        const int gold = ParserHelper::tryGetArrayItem<int>(entry.value, 1, 0);
        // The reply lists gem before gold but the pair is stored gold first: "3": [10, 500]
        // becomes {500, 10} for league 3.
        _leagueRewards[league] = {gold, gem};
    }
}

int LeagueSystem::getUserLeagueRewardGold(int league) const {
    const auto reward = _leagueRewards.find(league);
    return reward == _leagueRewards.end() ? 0 : reward->second.first;
}

int LeagueSystem::getUserLeagueRewardGem(int league) const {
    const auto reward = _leagueRewards.find(league);
    return reward == _leagueRewards.end() ? 0 : reward->second.second;
}

void LeagueSystem::purge() {
    _leagueConfigs.clear();
    _leagueRewards.clear();
    _currentLeague = 0;
    _periodTime = 0;
    _resultState = NoResult;
    _resultGem = 0;
    _resultGold = 0;
    _resultCrowns = 0;
}

}  // namespace Galdora
