/*
 * Turns dungeon records from JSON into plain values and answers lookups on them. The required keys
 * are read first and alone decide success; equipment, rewards, chest and retry fee follow, and a
 * misfit there still returns true. The retry fee is computed from the entry fee, so it has to come
 * after the required block. Reward lookup relies on the map keeping its level keys sorted.
 */
#include "game/world/dungeons/dungeon_data.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "game/core/data/parser_helper.h"
#include "game/roosters/json_reading.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;

constexpr unsigned kMinEquipmentFlags = 5;

// A member name's leading digits with an optional sign, as strtol reads them; 0 without
// digits, clamped to the int range.
int leadingNumber(const char* text) {
    // "10abc" gives 10 and "abc" gives 0. The clamp matters where long is wider than int, since a
    // plain cast could change the value.
    const long value = std::strtol(text, nullptr, 10);
    return static_cast<int>(
        std::clamp<long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// ceil(percent / 100 x cost) in single precision, saturated to the int range.
int retryCostOf(int percent, int enterCost) {
    // The fee rounds up: 50 percent of 25 is 12.5, which becomes 13.
    const float cost =
        std::ceil(static_cast<float>(percent) / 100.0f * static_cast<float>(enterCost));
    if (!(cost > static_cast<float>(std::numeric_limits<int>::min()))) {
        return std::numeric_limits<int>::min();
    }
    // The int maximum rounds up to 2147483648 as a float, so the comparison must include equality:
    // that value no longer fits an int, and casting it would be undefined.
    if (cost >= static_cast<float>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(cost);
}

}  // namespace

bool DungeoneData::init(const Json& dungeon) {
    // Rewards are merged in key by key and the tile count is set only after a chest was read, so
    // both must be emptied before an object is filled again.
    rewardsByLevel.clear();
    rewardTileCount = 0;
    const bool required = readsWithoutError([&] {
        name = ParserHelper::getValueByKey<std::string>(dungeon, "name");
        id = ParserHelper::getValueByKey<int>(dungeon, "id");
        startDate = ParserHelper::getValueByKey<long long>(dungeon, "startDate");
        endTime = ParserHelper::getValueByKey<long long>(dungeon, "endTime");
        type = ParserHelper::getValueByKey<int>(dungeon, "type");
        difficulty = ParserHelper::getValueByKey<int>(dungeon, "difficulty");
        levels = ParserHelper::getValueByKey<int>(dungeon, "levels");
        enterCost = ParserHelper::getValueByKey<int>(dungeon, "enterCost");
    });
    // The fields are assigned as they are read, so after a false return the object can be partly
    // filled.
    if (!required) {
        return false;
    }

    if (dungeon.HasMember("dungeonLevelEquipments") &&
        dungeon["dungeonLevelEquipments"].IsArray()) {
        levelEquipments.clear();
        for (const Json& level : dungeon["dungeonLevelEquipments"].GetArray()) {
            if (!level.IsArray() || level.Size() < kMinEquipmentFlags) {
                continue;
            }
            std::vector<bool> flags;
            flags.reserve(level.Size());
            for (const Json& flag : level.GetArray()) {
                // A value that is not a boolean counts as false instead of being dropped, which
                // keeps the later flags at their positions.
                flags.push_back(flag.IsBool() && flag.GetBool());
            }
            levelEquipments.push_back(std::move(flags));
        }
    }

    if (dungeon.HasMember("rewardItems") && dungeon["rewardItems"].IsObject()) {
        for (const auto& member : dungeon["rewardItems"].GetObject()) {
            // Entries are collected locally first, so a level with one unreadable entry is left
            // out whole and not stored half read.
            std::vector<RewardEntry> entries;
            const bool read = readsWithoutError([&] {
                for (const Json& entry : ParserHelper::getArray(member.value).GetArray()) {
                    entries.push_back(readArrayItems<int>(entry));
                }
            });
            if (read) {
                // Names that give the same number share a key, and the later one replaces the
                // earlier. A name without digits lands on 0, the key getRewardsByLevel falls back
                // to.
                rewardsByLevel[leadingNumber(member.name.GetString())] = std::move(entries);
            }
        }
    }

    if (dungeon.HasMember("chestReward") && !dungeon["chestReward"].IsNull()) {
        chestReward = Chest();
        if (chestReward.init(dungeon["chestReward"], 0)) {
            // Counts the rarities with a guaranteed card, not the cards: fixed counts of 3, 0, 1
            // and 0 make two tiles. Gems and gold add one each when their upper bound is positive.
            rewardTileCount = static_cast<int>(std::count_if(chestReward.rarityFixed.begin(),
                                                             chestReward.rarityFixed.end(),
                                                             [](int count) { return count > 0; }));
            rewardTileCount += chestReward.gemRange.second > 0 ? 1 : 0;
            rewardTileCount += chestReward.goldRange.second > 0 ? 1 : 0;
        }
    }

    if (const auto percent = ParserHelper::tryGetValueByKey<int>(dungeon, "retryPercentCost")) {
        retryCost = retryCostOf(*percent, enterCost);
    }
    return true;
}

std::vector<bool> DungeoneData::getLevelEquipments(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= levelEquipments.size()) {
        return {};
    }
    return levelEquipments[static_cast<size_t>(index)];
}

// The keys come out in ascending order, as the map stores them.
std::vector<int> DungeoneData::getRewardsMapKeys() const {
    std::vector<int> keys;
    keys.reserve(rewardsByLevel.size());
    for (const auto& [key, entries] : rewardsByLevel) {
        keys.push_back(key);
    }
    return keys;
}

std::vector<DungeoneData::RewardEntry> DungeoneData::getRewardsByLevel(int level) const {
    // With keys 0, 10 and 20, level 7 and level 10 both get the rewards of 10, while level 25 lies
    // past the last key and falls back to 0.
    auto it = rewardsByLevel.lower_bound(level);
    if (it == rewardsByLevel.end()) {
        it = rewardsByLevel.find(0);
    }
    return it == rewardsByLevel.end() ? std::vector<RewardEntry>{} : it->second;
}

bool UserDungeonData::init(const Json& record) {
    return readsWithoutError([&] {
        dungeonId = ParserHelper::getValueByKey<int>(record, "dungeonId");
        // The default also overwrites a level left from an earlier record when this one has none.
        level = ParserHelper::tryGetValueByKey<int>(record, "level").value_or(0);
        retryCount = ParserHelper::getValueByKey<int>(record, "retryCount");
        status =
            static_cast<PlayerDungeonStatus>(ParserHelper::getValueByKey<int>(record, "status"));
    });
}

}  // namespace Galdora
