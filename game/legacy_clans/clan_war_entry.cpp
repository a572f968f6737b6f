/*
 * Turns the JSON of a war map into plain values: one side's totals, an entry for a rooster and the
 * outcome of a single fight. The map keeps fights apart from roosters, so an entry starts from its
 * rooster record and then takes in activities one by one, keeping those its id appears in. Missing
 * values read as 0, false or empty text, so a half-filled record still gives a usable result.
 */
#include "game/legacy_clans/clan_war_entry.h"

#include <algorithm>
#include <unordered_set>

#include "game/core/data/parser_helper.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;

int intValue(const Json& object, const char* key) {
    return ParserHelper::tryGetValueByKey<int>(object, key, 0);
}

int64_t roosterId(const Json& rooster) {
    return ParserHelper::tryGetValueByKey<long long>(rooster, "Id", 0);
}

// The totals, the entries and the lookup by id all read the count through this clamp, so they
// agree: 5 reads as 3 and -1 as 0.
int clampedFightCount(const Json& rooster) {
    return std::clamp(intValue(rooster, "FightCount"), 0, ClanWarEntry::kMaxFights);
}

// The empty array is static because a reference to it is returned; with it callers can use Size
// and GetArray without checking the record first.
const Json& roostersOf(const Json& side) {
    static const Json none(rapidjson::kArrayType);
    const Json* roosters = ParserHelper::findMember(side, "Roosters");
    return roosters && roosters->IsArray() ? *roosters : none;
}

}  // namespace

ClanWarActivity ClanWarActivity::fromJson(const Json& activity) {
    ClanWarActivity fight;
    fight.attackerId = ParserHelper::tryGetValueByKey<long long>(activity, "FirstRoosterId", 0);
    fight.defenderId = ParserHelper::tryGetValueByKey<long long>(activity, "SecondRoosterId", 0);
    fight.attackerWon = ParserHelper::tryGetValueByKey<bool>(activity, "Achivement", false);
    fight.committed = ParserHelper::tryGetValueByKey<bool>(activity, "IsCommited", false);
    return fight;
}

ClanWarTotals ClanWarTotals::count(const Json& side, const Json& other, const Json& activities) {
    ClanWarTotals totals;
    const Json& own = roostersOf(side);
    totals.totalStars = kStarsPerRooster * static_cast<int>(roostersOf(other).Size());
    std::unordered_set<int64_t> ids;
    int fights = 0;
    for (const Json& rooster : own.GetArray()) {
        ids.insert(roosterId(rooster));
        fights += clampedFightCount(rooster);
    }
    // For 5 roosters that made 3, 1, 0, 0 and 0 attacks this gives 15 - 4 = 11. It cannot fall
    // below 0, since no rooster adds more than 3.
    totals.remainingFights = kStarsPerRooster * static_cast<int>(own.Size()) - fights;
    for (unsigned i = 0; i < ParserHelper::getArraySize(activities); ++i) {
        const ClanWarActivity fight = ClanWarActivity::fromJson(activities[i]);
        // A win counts for the side its attacker belongs to; wins of the other side fail the id
        // lookup.
        if (fight.attackerWon && ids.count(fight.attackerId) > 0) {
            ++totals.starsCount;
        }
    }
    return totals;
}

float ClanWarTotals::starPercent() const {
    return totalStars > 0 ? static_cast<float>(starsCount) * 100 / static_cast<float>(totalStars)
                          : 0;
}

std::string ClanWarTotals::starText() const {
    return std::to_string(starsCount) + "/" + std::to_string(totalStars);
}

ClanWarEntry* ClanWarEntry::create(const Json& rooster) {
    auto* entry = new ClanWarEntry();
    entry->initJSON(rooster);
    entry->autorelease();
    return entry;
}

void ClanWarEntry::initJSON(const Json& rooster) {
    name = ParserHelper::tryGetValueByKey<std::string>(rooster, "Name", "");
    race = intValue(rooster, "Race");
    fightCount = clampedFightCount(rooster);
    level = intValue(rooster, "Level");
    hitPoint = intValue(rooster, "HitPoint");
    agility = intValue(rooster, "Agility");
    charisma = intValue(rooster, "Charisma");
    strength = intValue(rooster, "Strength");
    id = roosterId(rooster);
}

void ClanWarEntry::addFightResult(FightResult result) {
    results.push_back(result);
}

void ClanWarEntry::addActivity(const ClanWarActivity& activity) {
    // Rooster 7 gains a result from its own attack on 9, won or lost, and a beating when 9 attacks
    // it and wins. A defence it held leaves no mark.
    if (activity.attackerId == id) {
        addFightResult(activity.attackerWon  ? FightResult::Won
                       : activity.committed ? FightResult::LostCommitted
                                            : FightResult::LostUncommitted);
    } else if (activity.defenderId == id && activity.attackerWon) {
        beatenCount = std::min(beatenCount + 1, kMaxBeaten);
    }
}

int clanWarFightCount(const Json& side, int64_t roosterIdToFind) {
    for (const Json& rooster : roostersOf(side).GetArray()) {
        if (roosterId(rooster) == roosterIdToFind) {
            return clampedFightCount(rooster);
        }
    }
    return 0;
}

}  // namespace Galdora
