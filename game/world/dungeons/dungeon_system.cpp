/*
 * Keeps the dungeon mode's state in one process-wide object: the listed dungeons, the player's
 * records and the id of the current dungeon. Parsed replies fill the two lists, each replaced as a
 * whole, and the queries scan them from the front, so list order decides which entry answers when
 * several match. Registering, leaving and fight results then edit the records in place. The
 * current id is stored apart from the records and is not touched by a reload, so callers compare
 * it with the new lists themselves.
 */
#include "game/world/dungeons/dungeon_system.h"

#include <memory>
#include <optional>

#include "game/core/data/outside_number.h"
#include "game/core/data/parser_helper.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/shop/live_ops_system.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;

constexpr int kDungeonEventValue = 1;

std::unique_ptr<DungeonSystem>& dungeonSystemInstanceSlot() {
    static std::unique_ptr<DungeonSystem> instance;
    return instance;
}

// The checks run in this order because RapidJSON's HasMember and operator[] need an object, and
// operator[] needs the key to exist. The pointer returned leads into data and lives only as long
// as that document.
const Json* listMember(const Json& data, const char* key) {
    if (!data.IsObject() || !data.HasMember(key) || !data[key].IsArray()) {
        return nullptr;
    }
    return &data[key];
}

}  // namespace

DungeonSystem* DungeonSystem::getInstance() {
    auto& instance = dungeonSystemInstanceSlot();
    if (!instance) {
        instance.reset(new DungeonSystem());
    }
    return instance.get();
}

void DungeonSystem::destroyInstance() {
    dungeonSystemInstanceSlot().reset();
}

// The object itself survives, so pointers got from getInstance stay usable, unlike after
// destroyInstance.
void DungeonSystem::purge() {
    _currentId = -1;
    _dungeons.clear();
    _records.clear();
}

bool DungeonSystem::initData(const Json& data) {
    const Json* list = listMember(data, "dungeons");
    if (!list) {
        return false;
    }
    _dungeons.clear();
    const DungeoneData* latest = nullptr;
    for (const Json& item : list->GetArray()) {
        DungeoneData dungeon;
        // An entry that fails to parse is dropped alone; the others still make up the list.
        if (dungeon.init(item)) {
            _dungeons.push_back(std::move(dungeon));
        }
    }
    // A second pass, because push_back may move the elements and a pointer taken during the first
    // would dangle. The strict comparison keeps the earlier of two dungeons that end at the same
    // time.
    for (const DungeoneData& dungeon : _dungeons) {
        if (!latest || dungeon.endTime > latest->endTime) {
            latest = &dungeon;
        }
    }
    // An empty list, or a latest end below zero, leaves the live event as it was.
    if (latest && latest->endTime >= 0) {
        LiveOpsSystem::getInstance()->setLiveOpsData(LiveOpsType::DungeonEvent, kDungeonEventValue,
                                                     latest->startDate, latest->endTime);
    }
    return true;
}

bool DungeonSystem::initUserData(const Json& data) {
    const Json* list = listMember(data, "playerDungeons");
    if (!list) {
        return false;
    }
    _records.clear();
    for (const Json& item : list->GetArray()) {
        UserDungeonData record;
        if (record.init(item)) {
            _records.push_back(record);
        }
    }
    return true;
}

std::vector<DungeoneData> DungeonSystem::getNormalDungeonData() const {
    std::vector<DungeoneData> normal;
    for (const DungeoneData& dungeon : _dungeons) {
        if (dungeon.type == kGeneralType) {
            normal.push_back(dungeon);
        }
    }
    return normal;
}

// The first special dungeon in list order answers; -1 means there is none.
int DungeonSystem::getSpecialDungeonId() const {
    for (const DungeoneData& dungeon : _dungeons) {
        if (dungeon.type == kSpecialType) {
            return dungeon.id;
        }
    }
    return -1;
}

DungeoneData DungeonSystem::getSpecialDungeon() const {
    const int id = getSpecialDungeonId();
    return id == -1 ? DungeoneData() : getDungeonDataById(id);
}

DungeoneData DungeonSystem::getDungeonDataById(int id) const {
    for (const DungeoneData& dungeon : _dungeons) {
        if (dungeon.id == id) {
            return dungeon;
        }
    }
    return DungeoneData();
}

bool DungeonSystem::isValidDungeon(int id) const {
    for (const DungeoneData& dungeon : _dungeons) {
        if (dungeon.id == id) {
            return true;
        }
    }
    return false;
}

// The pointer leads into _records, so it must not be kept across a registration or a reload, which
// may move or clear the elements.
UserDungeonData* DungeonSystem::findRecord(int dungeonId) {
    for (UserDungeonData& record : _records) {
        if (record.dungeonId == dungeonId) {
            return &record;
        }
    }
    return nullptr;
}

// Casting const away is sound here, as the other overload only reads and the result is const
// again.
const UserDungeonData* DungeonSystem::findRecord(int dungeonId) const {
    return const_cast<DungeonSystem*>(this)->findRecord(dungeonId);
}

bool DungeonSystem::hasUserDungeonById(int id) const {
    return findRecord(id) != nullptr;
}

PlayerDungeonStatus DungeonSystem::getUserDungeoneStatus(int id) const {
    const UserDungeonData* record = findRecord(id);
    return record ? record->status : PlayerDungeonStatus::Stopped;
}

DungeoneData DungeonSystem::getCurrentDungeoneData() const {
    return _currentId > 0 ? getDungeonDataById(_currentId) : DungeoneData();
}

PlayerDungeonStatus DungeonSystem::getCurrentDungeoneStatus() const {
    return getUserDungeoneStatus(_currentId);
}

UserDungeonData DungeonSystem::getUserCurrentDungeoneData() const {
    const UserDungeonData* record = findRecord(_currentId);
    return record ? *record : UserDungeonData();
}

// The first matching record in list order wins. With current dungeon 3, the records {3, Stopped,
// level 4} and {7, InProgress, level 2} answer 4; in the opposite order they answer 3, from 2 + 1.
int DungeonSystem::getCurrentDungeoneLevel() const {
    for (const UserDungeonData& record : _records) {
        if (record.status == PlayerDungeonStatus::InProgress) {
            // Added in 64 bits, so the largest int does not overflow before it is brought back to
            // int.
            return OutsideNumber::clamp<int>(int64_t{record.level} + 1);
        }
        if (record.status == PlayerDungeonStatus::Stopped && record.dungeonId == _currentId) {
            return record.level;
        }
    }
    return -1;
}

std::vector<bool> DungeonSystem::getCurrentDungeoneLevelEquipments() const {
    const int level = getCurrentDungeoneLevel();
    return level < 0 ? std::vector<bool>{} : getCurrentDungeoneData().getLevelEquipments(level);
}

bool DungeonSystem::dungeonRegister(int id) {
    if (id <= 0 || !isValidDungeon(id)) {
        return false;
    }
    UserDungeonData* record = findRecord(id);
    if (!record) {
        // The record is taken from back() after the insertion, since growth may move the elements.
        // A second registration reuses the existing record, which keeps one record per dungeon
        // here.
        _records.emplace_back();
        record = &_records.back();
        record->setId(id);
    }
    record->setLevel(0);
    record->setRetryCount(0);
    record->setDungeonStatus(PlayerDungeonStatus::InProgress);
    _currentId = id;
    return true;
}

bool DungeonSystem::dungeonLeave(int id) {
    UserDungeonData* record = findRecord(id);
    if (!record) {
        return false;
    }
    // A completed record keeps its status, which later blocks a new registration in the scene.
    if (record->status == PlayerDungeonStatus::InProgress) {
        record->setDungeonStatus(PlayerDungeonStatus::Stopped);
    }
    _currentId = -1;
    return true;
}

bool DungeonSystem::updateUserData(const Json& data) {
    if (!data.IsObject()) {
        return true;
    }
    const int dungeonId = ParserHelper::tryGetValueByKey<int>(data, "dungeonId").value_or(0);
    // A missing or unreadable level or status keeps the known one.
    const std::optional<int> level = ParserHelper::tryGetValueByKey<int>(data, "level");
    const std::optional<int> status = ParserHelper::tryGetValueByKey<int>(data, "status");
    if (dungeonId <= 0) {
        return true;
    }
    // Without a record for the id nothing is created. The loop does not stop at the first match,
    // so duplicates stay equal.
    for (UserDungeonData& record : _records) {
        if (record.dungeonId != dungeonId) {
            continue;
        }
        if (status) {
            record.setDungeonStatus(static_cast<PlayerDungeonStatus>(*status));
        }
        if (level) {
            record.setLevel(*level);
        }
    }
    // An empty optional never equals a number, so a reply without a status reports nothing.
    // Leaving sets the current id to -1, so the same completion sent twice is tracked once.
    if (status == static_cast<int>(PlayerDungeonStatus::Completed) && dungeonId == _currentId) {
        const int type = getDungeonDataById(dungeonId).type;
        if (type == kGeneralType) {
            AnalyticsWrapper::trackEvent(kCompleteGeneralEvent);
        } else if (type == kSpecialType) {
            AnalyticsWrapper::trackEvent(kCompleteSpecialEvent);
        }
        dungeonLeave(dungeonId);
    }
    return true;
}

}  // namespace Galdora
