/*
 * Holds one raid's run: the guardians fought in turn, the points they add to the kill level, and
 * the boss stage that level reaches. A successful init comes first, then getFirstRooster and
 * repeated getNextRooster calls move a shared 1-based position through the guardians.
 * addCurrentRoosterScoreToTotal pays out for the guardian at that position, so it has to run
 * before the next one is fetched. The resulting kill level is compared with the stage limits to
 * choose the boss's stage and hit time.
 */
#include "game/world/raid/raid_system.h"

#include <limits>

#include "game/core/data/parser_helper.h"
#include "game/shop/live_ops_system.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;

constexpr int kStages = 3;
const char* const kStageKeys[kStages] = {"1", "2", "3"};

std::unique_ptr<RaidSystem>& instanceSlot() {
    static std::unique_ptr<RaidSystem> instance;
    return instance;
}

int optionalInt(const Json& data, const char* key) {
    return ParserHelper::tryGetValueByKey<int>(data, key).value_or(0);
}

}  // namespace

RaidSystem* RaidSystem::getInstance() {
    auto& instance = instanceSlot();
    if (!instance) {
        instance.reset(new RaidSystem());
    }
    return instance.get();
}

// Pointers from getInstance, and the guardians the instance owns, dangle after this; the next
// getInstance starts with a new object.
void RaidSystem::destroyInstance() {
    instanceSlot().reset();
}

void RaidSystem::reset() {
    _guardians.clear();
    _limitLevels.clear();
    _guardianPoints.clear();
    _bossHitTimes.clear();
    _guardianIndex = 0;
    _killLevel = 0;
    _bossId = 0;
    _maxCombo = 0;
    _backgroundTypeId = 0;
}

// Clears the previous raid first, so even a failed call drops it; on false, whatever was read
// before the failure stays.
bool RaidSystem::init(const Json& data) {
    reset();
    if (!data.IsObject() || !data.HasMember("opponentRoosters") ||
        !data["opponentRoosters"].IsArray()) {
        return false;
    }
    for (const Json& record : data["opponentRoosters"].GetArray()) {
        auto guardian = std::make_unique<RoosterData>();
        if (guardian->initWithJson(record)) {
            _guardians.push_back(std::move(guardian));
        }
    }
    if (!data.HasMember("pointOpponentRoosters") || !data["pointOpponentRoosters"].IsArray()) {
        return false;
    }
    for (const Json& points : data["pointOpponentRoosters"].GetArray()) {
        _guardianPoints.push_back(points.IsInt() ? points.GetInt() : 0);
    }
    if (data.HasMember("limitLevels") && data["limitLevels"].IsObject()) {
        const Json& limits = data["limitLevels"];
        for (const char* key : kStageKeys) {
            // A stage without a two-element array is skipped in both vectors, which keeps them
            // equally long; fewer than three stages then make getRaidStateForBoss return 0.
            if (!limits.HasMember(key) || !limits[key].IsArray() || limits[key].Size() < 2) {
                continue;
            }
            const Json& stage = limits[key];
            if (!stage[0].IsInt() || !stage[1].IsInt()) {
                return false;
            }
            _limitLevels.push_back(stage[0].GetInt());
            _bossHitTimes.push_back(stage[1].GetInt());
        }
    }
    _bossId = optionalInt(data, "bossId");
    _maxCombo = optionalInt(data, "maxCombo");
    _backgroundTypeId = optionalInt(data, "backgroundTypeId");
    return true;
}

// Moves the position only when number is valid, so asking past the last guardian returns null and
// leaves the current one in place.
RoosterData* RaidSystem::guardianAt(int number) {
    if (number < 1 || number > static_cast<int>(_guardians.size())) {
        return nullptr;
    }
    _guardianIndex = number;
    return _guardians[static_cast<size_t>(number - 1)].get();
}

RoosterData* RaidSystem::getFirstRooster() {
    return guardianAt(1);
}

RoosterData* RaidSystem::getNextRooster() {
    return guardianAt(_guardianIndex + 1);
}

// True as soon as the last guardian has been handed out, and also when there are none.
bool RaidSystem::isGuardiansFinished() const {
    return _guardianIndex >= static_cast<int>(_guardians.size());
}

void RaidSystem::addCurrentRoosterScoreToTotal() {
    // The position is 0 until a guardian is fetched, giving index -1 here and adding nothing.
    const int index = _guardianIndex - 1;
    if (index < 0 || index >= static_cast<int>(_guardianPoints.size())) {
        return;
    }
    // Saturates: a kill level past the int range stays the largest one.
    const long long total =
        static_cast<long long>(_killLevel) + _guardianPoints[static_cast<size_t>(index)];
    _killLevel = static_cast<int>(std::clamp<long long>(total, std::numeric_limits<int>::min(),
                                                        std::numeric_limits<int>::max()));
}

// Each limit is the lowest kill level of its stage: with limits 10, 20 and 30, level 9 gives 0, 20
// gives 2 and 30 gives 3.
int RaidSystem::getRaidStateForBoss() const {
    const bool full = _limitLevels.size() >= kStages;
    const int l1 = full ? _limitLevels[0] : 0;
    const int l2 = full ? _limitLevels[1] : 0;
    const int l3 = full ? _limitLevels[2] : 0;
    if (!full || _killLevel < l1) {
        return 0;
    }
    if (_killLevel < l2) {
        return 1;
    }
    return _killLevel < l3 ? 2 : 3;
}

int RaidSystem::getRaidBoundByIndex(int index) const {
    return index >= 0 && index < static_cast<int>(_limitLevels.size())
               ? _limitLevels[static_cast<size_t>(index)]
               : -1;
}

int RaidSystem::getBossHitTime() const {
    const int stage = getRaidStateForBoss();
    if (_bossHitTimes.size() < kStages || stage == 0) {
        return 0;
    }
    // Stage 0 has no hit time, so stages 1 to 3 map to indexes 0 to 2.
    return _bossHitTimes[static_cast<size_t>(stage - 1)];
}

int RaidSystem::getRaidID() {
    const LiveOpsBaseData* raid = LiveOpsSystem::getInstance()->getLiveOpsData(LiveOpsType::Raid);
    return raid && raid->enabled ? raid->value : -1;
}

}  // namespace Galdora
