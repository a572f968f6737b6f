/*
 * Keeps the player's roosters in one list and answers lookups by id, race or position from it.
 * Login data appends to the list, then equipped items are checked against the inventory, and the
 * stored choice of rooster is applied last because it must find its rooster in the list. Skeleton
 * data follows a path of its own: a race is looked up in a cache under a mutex, loaded without the
 * lock and then added under it. The fight slots hold separate records, so they outlive a purge of
 * the list. Pointers handed out are borrowed and end with the record they point to.
 */
#include "game/roosters/rooster_system.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <stdexcept>

#include "engine/media/skeleton_atlas.h"
#include "engine/media/skeleton_data.h"
#include "engine/storage/file_utils.h"
#include "engine/storage/key_value_store.h"
#include "game/core/data/game_options.h"
#include "game/core/data/parser_helper.h"
#include "game/roosters/inventory_system.h"
#include "game/roosters/rooster_shop_item.h"

namespace Galdora {

namespace {

// Holds the singleton in a function-local static, so it is constructed on first use. getInstance
// fills the slot and destroyInstance empties it, after which the next getInstance builds a fresh
// system with empty tables.
std::unique_ptr<RoosterSystem>& roosterSystemInstanceSlot() {
    static std::unique_ptr<RoosterSystem> instance;
    return instance;
}

// The format must hold exactly one %d, which takes the race: race 3 turns
// "roosters/skeleton-%d.atlas" into "roosters/skeleton-3.atlas". snprintf cuts anything beyond 63
// characters.
std::string skeletonFileName(const char* format, Race race) {
    char name[64];
    std::snprintf(name, sizeof name, format, race);
    return name;
}

}  // namespace

RoosterSystem* RoosterSystem::getInstance() {
    auto& instance = roosterSystemInstanceSlot();
    if (!instance) {
        instance.reset(new RoosterSystem());
    }
    return instance.get();
}

void RoosterSystem::destroyInstance() {
    roosterSystemInstanceSlot().reset();
}

RoosterSystem::RoosterSystem() = default;
RoosterSystem::~RoosterSystem() = default;

bool RoosterSystem::init() {
    try {
        // A missing or unreadable data file is no failure here, since initBodyPartsData returns
        // true for it as well. Callers that need the data must check getBodyPartsData for null.
        return initBodyPartsData();
    } catch (const std::exception&) {
        return false;
    }
}

bool RoosterSystem::initBodyPartsData() {
    auto* files = engine::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(RoosterBodyPartsData::kFileName);
    auto data = std::make_unique<RoosterBodyPartsData>();
    // The text is parsed into a new object that replaces the member only on success, so a failed
    // reload keeps the earlier data. The empty-path test comes first and skips the read when the
    // file was not found.
    if (!path.empty() && data->initWithText(files->getStringFromFile(path))) {
        _bodyPartsData = std::move(data);
    }
    return true;
}

RoosterSystem::SkeletonFiles RoosterSystem::getSkeletonFiles(Race race) {
    auto* files = engine::FileUtils::getInstance();
    return {files->fullPathForFilename(skeletonFileName("roosters/skeleton-%d.atlas", race)),
            files->fullPathForFilename(skeletonFileName("roosters/skeleton-%d.skel", race))};
}

bool RoosterSystem::loadSkeletonData(Race race) {
    {
        // The lock covers just the lookup and ends with this block. The mutex is not recursive, so
        // holding it while calling the other overload, which locks it again, would deadlock.
        // Looking here first also saves resolving paths for a cached race.
        std::lock_guard<std::mutex> lock(_skeletonMutex);
        if (_skeletons.count(race)) {
            return true;
        }
    }
    return loadSkeletonData(race, getSkeletonFiles(race));
}

bool RoosterSystem::loadSkeletonData(Race race, const SkeletonFiles& files) {
    {
        std::lock_guard<std::mutex> lock(_skeletonMutex);
        // Repeated here because a worker thread can enter through this overload directly, without
        // the check in the other one.
        if (_skeletons.count(race)) {
            return true;
        }
    }
    if (files.atlasPath.empty() || files.skeletonPath.empty()) {
        return false;
    }
    // Read outside the lock so that drawings on the main thread never wait for the files.
    const auto atlas = engine::SkeletonAtlas::load(files.atlasPath);
    if (!atlas) {
        return false;
    }
    auto data = engine::SkeletonData::load(files.skeletonPath, *atlas, 1.0f);
    if (!data) {
        return false;
    }
    std::lock_guard<std::mutex> lock(_skeletonMutex);
    // Two threads may both have missed the cache and loaded the same race. emplace keeps the entry
    // that is already there, so the later result is dropped and data already handed out stays the
    // cached one; both calls return true.
    _skeletons.emplace(race, std::move(data));
    return true;
}

std::shared_ptr<const engine::SkeletonData> RoosterSystem::getSkeletonData(Race race) const {
    // The shared pointer is copied while the lock is held, so a concurrent insert cannot disturb
    // the lookup.
    std::lock_guard<std::mutex> lock(_skeletonMutex);
    const auto it = _skeletons.find(race);
    return it == _skeletons.end() ? nullptr : it->second;
}

void RoosterSystem::initRoosterLevelXp(const rapidjson::Value& levels) {
    // Cleared before the type check, so a value that is not an object leaves an empty table and
    // not the old one.
    _levelXp.clear();
    if (!levels.IsObject()) {
        return;
    }
    for (const auto& member : levels.GetObject()) {
        const char* name = member.name.GetString();
        const char* end = name + member.name.GetStringLength();
        int level = 0;
        const auto [next, error] = std::from_chars(name, end, level);
        // The whole name must be a number: "12" gives level 12, while "12a" stops before the end
        // and an empty name reports an error, so both are skipped. If two names give the same
        // number, such as "7" and "07", the later one wins.
        if (error != std::errc() || next != end) {
            continue;
        }
        if (auto xp = ParserHelper::tryGetValueByKey<int>(levels, name)) {
            _levelXp[level] = *xp;
        }
    }
}

int RoosterSystem::getRoosterLevelXp(int level) const {
    // A level that is not in the table gives 0, the same answer as a level stored with 0.
    const auto it = _levelXp.find(level);
    return it == _levelXp.end() ? 0 : it->second;
}

void RoosterSystem::purge() {
    // Destroys the records, so pointers from the rooster getters must not be used afterwards. The
    // id in the key-value store is left alone, which lets the next login pick the same rooster
    // again.
    _roosters.clear();
    _currentRoosterId = 0;
}

bool RoosterSystem::addUserRoostersDataArray(const rapidjson::Value& data) {
    if (!data.IsObject() || !data.HasMember("roosters")) {
        return false;
    }
    const rapidjson::Value& roosters = data["roosters"];
    for (unsigned i = 0; i < ParserHelper::getArraySize(roosters); ++i) {
        auto rooster = std::make_unique<RoosterData>();
        if (rooster->initWithJson(roosters[i])) {
            // Roosters are added to those already listed. Reading the same data twice without
            // purge would list each one twice.
            _roosters.push_back(std::move(rooster));
        }
    }
    // Compares against inventory records, so the inventory has to be filled before this call; an
    // item without a record stays equipped.
    unassignBrokenItems();
    const int64_t stored = engine::KeyValueStore::getInstance()->getInt64ForKey(kCurrentRoosterKey);
    if (stored > 0) {
        // Has to follow the loop, since setCurrentRooster ignores an id that is not in the list.
        setCurrentRooster(stored);
    }
    return true;
}

// Adds a single rooster without checking its items or choosing a current one. The result is true
// even when the record does not read and nothing is added.
bool RoosterSystem::addUserRoostersData(const rapidjson::Value& json) {
    auto rooster = std::make_unique<RoosterData>();
    if (rooster->initWithJson(json)) {
        _roosters.push_back(std::move(rooster));
    }
    return true;
}

std::vector<int64_t> RoosterSystem::getUserRoosters() const {
    std::vector<int64_t> ids;
    for (const auto& rooster : _roosters) {
        ids.push_back(rooster->getId());
    }
    return ids;
}

RoosterData* RoosterSystem::getUserRoostersData(int index) const {
    return index >= 0 && index < getUserRoostersDataSize()
               ? _roosters[static_cast<size_t>(index)].get()
               : nullptr;
}

// A non-null result does not prove that the id exists, because an unknown id falls back to the
// default rooster. Compare getId when the difference matters.
RoosterData* RoosterSystem::getRoosterById(int64_t id) const {
    for (const auto& rooster : _roosters) {
        if (rooster->getId() == id) {
            return rooster.get();
        }
    }
    return getDefaultRoosterData();
}

RoosterData* RoosterSystem::getDefaultRoosterData() const {
    for (const auto& rooster : _roosters) {
        if (rooster->getId() == _defaultRoosterId) {
            return rooster.get();
        }
    }
    return nullptr;
}

RoosterData* RoosterSystem::getRoosterDataByRace(Race race) const {
    for (const auto& rooster : _roosters) {
        if (rooster->getRace() == race) {
            return rooster.get();
        }
    }
    return nullptr;
}

int RoosterSystem::getMaxRoosterLevel() const {
    int level = 0;
    for (const auto& rooster : _roosters) {
        level = std::max(level, rooster->getLevel());
    }
    return level;
}

void RoosterSystem::unassignBrokenItems() {
    auto* inventory = InventorySystem::getInstance();
    for (const auto& rooster : _roosters) {
        for (int slot = 0; slot < kRoosterItemSlotCount; ++slot) {
            const int id = rooster->getAssignedItems()[static_cast<size_t>(slot)];
            const InventoryItemData* record =
                id != 0 ? inventory->getInvetoryItemData(id) : nullptr;
            // Id 0 marks an empty slot and gives no record. An item is taken off only when its
            // record exists and shows no uses left.
            if (record && record->getRemainingUses() <= 0) {
                rooster->unassignItem(static_cast<RoosterItemSlot>(slot));
            }
        }
    }
}

void RoosterSystem::updateAllUserRoostersItems() {
    for (const auto& rooster : _roosters) {
        rooster->validateAssignedItems();
    }
}

bool RoosterSystem::isValidItems(const RoosterData* rooster) const {
    if (!rooster) {
        return false;
    }
    const int clientVersion = GameOptions::getInstance()->getMinServerVersion();
    for (int slot = 0; slot < kRoosterItemSlotCount; ++slot) {
        const RoosterShopItem* item = rooster->getAllocatedItem(static_cast<RoosterItemSlot>(slot));
        // An item that requires exactly the client's version passes; with version 29, one that
        // requires 30 makes the set invalid.
        if (item && item->getRequiredVersion() > clientVersion) {
            return false;
        }
    }
    return true;
}

void RoosterSystem::setCurrentRooster(int64_t id) {
    const bool owned = std::any_of(_roosters.begin(), _roosters.end(),
                                   [id](const auto& rooster) { return rooster->getId() == id; });
    if (!owned) {
        return;
    }
    _currentRoosterId = id;
    engine::KeyValueStore::getInstance()->setInt64ForKey(kCurrentRoosterKey, id);
}

RoosterData* RoosterSystem::getCurrentRoosterData() const {
    if (_roosters.empty()) {
        return nullptr;
    }
    for (const auto& rooster : _roosters) {
        // Id 0 means that no rooster was chosen, so it must not match a record.
        if (_currentRoosterId != 0 && rooster->getId() == _currentRoosterId) {
            return rooster.get();
        }
    }
    return _roosters.front().get();
}

bool RoosterSystem::changeCurrentRooster() {
    if (_roosters.size() < 2) {
        return false;
    }
    // Used when the current id matches no rooster. getCurrentRoosterData then answers with the
    // first one, so the next is index 1, which the size check guarantees. Otherwise the index
    // wraps: in a list of three, index 2 leads to (2 + 1) % 3 = 0.
    size_t next = 1;
    for (size_t i = 0; i < _roosters.size(); ++i) {
        if (_roosters[i]->getId() == _currentRoosterId) {
            next = (i + 1) % _roosters.size();
            break;
        }
    }
    _currentRoosterId = _roosters[next]->getId();
    return true;
}

bool RoosterSystem::setForceCurrentRooster() {
    // Race order decides, not list order: with a race 3 rooster listed before a race 2 one, race 2
    // is chosen. The choice is stored too, as it goes through setCurrentRooster.
    for (Race race = 1; race <= 4; ++race) {
        if (const RoosterData* rooster = getRoosterDataByRace(race)) {
            setCurrentRooster(rooster->getId());
            return true;
        }
    }
    return false;
}

bool RoosterSystem::initSlotFromJson(std::unique_ptr<RoosterData>& slot,
                                     const rapidjson::Value& rooster) {
    // The old record is destroyed before the new one is read, so earlier pointers to the slot end
    // even when reading fails.
    slot = std::make_unique<RoosterData>();
    return slot->initWithJson(rooster);
}

bool RoosterSystem::initSlotFromRecord(std::unique_ptr<RoosterData>& slot,
                                       const RoosterData* rooster) {
    if (!rooster) {
        return false;
    }
    // Copied before the old record goes: the source may be the slot's own record.
    auto copy = std::make_unique<RoosterData>();
    const bool copied = copy->initWithRoosterData(rooster);
    // The slot takes the copy whatever initWithRoosterData returned, so the result must be checked
    // before the slot is used.
    slot = std::move(copy);
    return copied;
}

bool RoosterSystem::initPlayerRoostersData(const rapidjson::Value& rooster) {
    return initSlotFromJson(_playerRooster, rooster);
}

bool RoosterSystem::initPlayerRoostersData(const RoosterData* rooster) {
    return initSlotFromRecord(_playerRooster, rooster);
}

bool RoosterSystem::initOpponentRoostersData(const rapidjson::Value& rooster) {
    return initSlotFromJson(_opponentRooster, rooster);
}

bool RoosterSystem::initOpponentRoostersData(const RoosterData* rooster) {
    return initSlotFromRecord(_opponentRooster, rooster);
}

bool RoosterSystem::initOpponentSecondRoostersData(const rapidjson::Value& rooster) {
    return initSlotFromJson(_opponentSecondRooster, rooster);
}

bool RoosterSystem::initOpponentSecondRoostersData(const RoosterData* rooster) {
    return initSlotFromRecord(_opponentSecondRooster, rooster);
}

}  // namespace Galdora
