/*
 * Keeps the gym's room levels in a list and holds the player's progress by room id, not by list
 * position. Each room turns a JSON object into a fixed array of numbers, and lookups for the
 * current or next room search the list for a matching id. Rooms and player info load separately,
 * and current-room lookups need both. The singleton also tracks which roosters train and refills
 * one clone of the current rooster for the gym.
 */
#include "game/roosters/training_system.h"

#include <algorithm>

#include "game/core/data/game_configs.h"
#include "game/core/data/parser_helper.h"
#include "game/roosters/rooster_data.h"
#include "game/roosters/rooster_system.h"

namespace Galdora {

namespace {

// The minimum rooster level for training.
constexpr ConfigType kTrainingMinRoosterLevel = 116;

std::unique_ptr<TrainingSystem>& trainingSystemInstanceSlot() {
    static std::unique_ptr<TrainingSystem> instance;
    return instance;
}

// The enum is int underneath, so a cast can bring in a number outside it: 23 passes, 24 (the
// count) does not.
bool validIndex(TrainingRoom::ContentIndices index) {
    return index >= 0 && index < TrainingRoom::ContentIndicesCount;
}

}  // namespace

// initWithJson pairs names with values by position, so this order must follow ContentIndices:
// "attack" stands at 6 in both.
const std::array<const char*, TrainingRoom::ContentIndicesCount> TrainingRoom::kKeys = {
    "id",
    "roosterMinLevel",
    "maxXp",
    "buildCostInGem",
    "buildCostInGold",
    "buffCount",
    "attack",
    "attackMaxSlot",
    "attackPrepareTimeSec",
    "attackCostInGold",
    "attackCostInGem",
    "attackXp",
    "defense",
    "defenseMaxSlot",
    "defensePrepareTimeSec",
    "defenseCostInGold",
    "defenseCostInGem",
    "defenseXp",
    "chance",
    "chanceMaxSlot",
    "chancePrepareTimeSec",
    "chanceCostInGold",
    "chanceCostInGem",
    "chanceXp",
};

bool TrainingRoom::initWithJson(const std::string& key, const rapidjson::Value& room) {
    _key = key;
    // Wipes an earlier read, so a key missing this time gives 0 and not the old value.
    _values.fill(0);
    for (size_t i = 0; i < kKeys.size(); ++i) {
        if (auto value = ParserHelper::tryGetValueByKey<int>(room, kKeys[i])) {
            _values[i] = *value;
        }
    }
    return true;
}

int TrainingRoom::getValueForKey(ContentIndices index) const {
    return validIndex(index) ? _values[static_cast<size_t>(index)] : 0;
}

void TrainingRoom::setValueForKey(ContentIndices index, int value) {
    if (validIndex(index)) {
        _values[static_cast<size_t>(index)] = value;
    }
}

TrainingSystem* TrainingSystem::getInstance() {
    auto& instance = trainingSystemInstanceSlot();
    if (!instance) {
        instance.reset(new TrainingSystem());
    }
    return instance.get();
}

void TrainingSystem::destroyInstance() {
    trainingSystemInstanceSlot().reset();
}

// Defined here, where RoosterData is a complete type, because the header only declares it and
// unique_ptr has to delete it.
TrainingSystem::TrainingSystem() = default;
TrainingSystem::~TrainingSystem() = default;

void TrainingSystem::initTrainingRooms(const rapidjson::Value& rooms) {
    // Cleared before the type check, so input that is not an object leaves an empty list.
    _rooms.clear();
    if (!rooms.IsObject()) {
        return;
    }
    for (const auto& member : rooms.GetObject()) {
        addTrainingRoom(member.name.GetString(), member.value);
    }
}

void TrainingSystem::addTrainingRoom(const std::string& key, const rapidjson::Value& room) {
    TrainingRoom entry;
    entry.initWithJson(key, room);
    _rooms.push_back(std::move(entry));
}

// Later rooms move down one position; the current room is held by id and is not affected.
void TrainingSystem::eraseTrainingRoom(int index) {
    if (index >= 0 && index < getRoomSize()) {
        _rooms.erase(_rooms.begin() + index);
    }
}

bool TrainingSystem::initTrainingRoomInfo(const rapidjson::Value& info) {
    if (!info.IsArray()) {
        return false;
    }
    if (info.Size() < 2) {
        return true;
    }
    // Both entries are read before either is stored, so a throw on the second leaves the old pair
    // intact.
    const int roomId = ParserHelper::getArrayItem<int>(info, 0);
    const int xp = ParserHelper::getArrayItem<int>(info, 1);
    _currentRoomId = roomId;
    _trainingRoomXp = xp;
    return true;
}

// Only reads the id, without storing it. Both 3 and {"trainingRoomId": 3} give 3, while the string
// "3" gives none.
std::optional<int> TrainingSystem::readBuiltRoomId(const rapidjson::Value& data) {
    if (data.IsInt()) {
        return data.GetInt();
    }
    if (data.IsObject()) {
        const auto member = data.FindMember("trainingRoomId");
        if (member != data.MemberEnd() && member->value.IsInt()) {
            return member->value.GetInt();
        }
    }
    return std::nullopt;
}

// With duplicate ids the first one wins. The pointer goes into _rooms and holds only until the
// list changes.
const TrainingRoom* TrainingSystem::findRoom(int roomId) const {
    const auto it = std::find_if(_rooms.begin(), _rooms.end(), [roomId](const TrainingRoom& room) {
        return room.getValueForKey(TrainingRoom::id) == roomId;
    });
    return it == _rooms.end() ? nullptr : &*it;
}

int TrainingSystem::getCurrentTrainingRoomValueByKey(TrainingRoom::ContentIndices index) const {
    const TrainingRoom* room = findRoom(_currentRoomId);
    return room ? room->getValueForKey(index) : 0;
}

// Next means id plus one, not the following list entry: with ids 1, 2 and 4, room 2 has no next.
// isValidNextTrainingRoom tells a missing room from a stored 0.
int TrainingSystem::getNextTrainingRoomValueByKey(TrainingRoom::ContentIndices index) const {
    const TrainingRoom* room = findRoom(_currentRoomId + 1);
    return room ? room->getValueForKey(index) : 0;
}

bool TrainingSystem::isValidNextTrainingRoom() const {
    return findRoom(_currentRoomId + 1) != nullptr;
}

int TrainingSystem::getTrainingRoomValueByKey(int position,
                                              TrainingRoom::ContentIndices index) const {
    if (position < 0 || position >= getRoomSize()) {
        return 0;
    }
    return _rooms[static_cast<size_t>(position)].getValueForKey(index);
}

bool TrainingSystem::isValidRoosterLevel(int level) const {
    return level >= GameConfigs::getInstance()->getConfig(kTrainingMinRoosterLevel).asInt();
}

// Keeps each id at most once, which lets kickRoosterFromTraining stop at the first match.
void TrainingSystem::addRoosterToTraining(int rooster) {
    if (!isRoosterInTraining(rooster)) {
        _roostersInTraining.push_back(rooster);
    }
}

bool TrainingSystem::isRoosterInTraining(int rooster) const {
    return std::find(_roostersInTraining.begin(), _roostersInTraining.end(), rooster) !=
           _roostersInTraining.end();
}

void TrainingSystem::kickRoosterFromTraining(int rooster) {
    const auto it = std::find(_roostersInTraining.begin(), _roostersInTraining.end(), rooster);
    if (it != _roostersInTraining.end()) {
        _roostersInTraining.erase(it);
    }
}

// Refills the same object each time, so pointers from getCurrentRoosterClone survive a new call;
// before the first call they are null. The armour follows the room id held at this moment.
void TrainingSystem::setCurrentRoosterClone() {
    if (!_clone) {
        _clone = std::make_unique<RoosterData>();
    }
    _clone->initWithRoosterData(RoosterSystem::getInstance()->getCurrentRoosterData());
    _clone->setGymArmor(_currentRoomId);
}

void TrainingSystem::purge() {
    _currentRoomId = 0;
    _trainingRoomXp = 0;
    _roostersInTraining.clear();
    _rooms.clear();
}

}  // namespace Galdora
