#pragma once

#include <rapidjson/document.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Galdora {

class RoosterData;

// One level of the gym room: 24 values read by key.
class TrainingRoom {
  public:
    enum ContentIndices : int {
        id = 0,
        roosterMinLevel,
        maxXp,
        buildCostInGem,
        buildCostInGold,
        buffCount,
        attack,
        attackMaxSlot,
        attackPrepareTimeSec,
        attackCostInGold,
        attackCostInGem,
        attackXp,
        defense,
        defenseMaxSlot,
        defensePrepareTimeSec,
        defenseCostInGold,
        defenseCostInGem,
        defenseXp,
        chance,
        chanceMaxSlot,
        chancePrepareTimeSec,
        chanceCostInGold,
        chanceCostInGem,
        chanceXp,
        ContentIndicesCount,
    };

    // The JSON key of each value, in index order.
    static const std::array<const char*, ContentIndicesCount> kKeys;

    // Stores the key the room came under and every value given as a number; others stay 0.
    bool initWithJson(const std::string& key, const rapidjson::Value& room);

    // 0 for an index out of range; setting one is ignored.
    int getValueForKey(ContentIndices index) const;
    void setValueForKey(ContentIndices index, int value);
    const std::string& getKeyOnArray() const { return _key; }

  private:
    std::string _key;
    std::array<int, ContentIndicesCount> _values{};
};

// The gym: the room levels of the base-info reply, the player's room and its experience, the
// roosters in training, the armour saved while a rooster wears the gym's, and a clone of the
// current rooster in gym armour. Main thread only.
class TrainingSystem {
  public:
    static TrainingSystem* getInstance();
    // Drops the singleton (tests).
    static void destroyInstance();

    // Replaces the rooms with one per member of the object.
    void initTrainingRooms(const rapidjson::Value& rooms);
    void addTrainingRoom(const std::string& key, const rapidjson::Value& room);
    void clearTrainingRooms() { _rooms.clear(); }
    void eraseTrainingRoom(int index);
    int getRoomSize() const { return static_cast<int>(_rooms.size()); }

    // The game data's [room id, room experience]: false for anything but an array; fewer than
    // two entries change nothing; entries that are not integers throw std::invalid_argument.
    bool initTrainingRoomInfo(const rapidjson::Value& info);
    // The room id a "train_build" reply's "data" gives: {"trainingRoomId": id} or the id
    // itself. None for any other shape.
    static std::optional<int> readBuiltRoomId(const rapidjson::Value& data);
    int getCurrentRoomId() const { return _currentRoomId; }
    void setCurrentRoomId(int roomId) { _currentRoomId = roomId; }
    int getTrainingRoomXp() const { return _trainingRoomXp; }
    void setTrainingRoomXp(int xp) { _trainingRoomXp = xp; }
    bool isHaveRoom() const { return _currentRoomId > 0; }

    // Values of the first room whose "id" is the current room id (or the next one); 0 when
    // there is none.
    int getCurrentTrainingRoomValueByKey(TrainingRoom::ContentIndices index) const;
    int getNextTrainingRoomValueByKey(TrainingRoom::ContentIndices index) const;
    bool isValidNextTrainingRoom() const;
    // By list position; 0 out of range.
    int getTrainingRoomValueByKey(int position, TrainingRoom::ContentIndices index) const;
    // At least server configuration 116.
    bool isValidRoosterLevel(int level) const;

    void addRoosterToTraining(int rooster);
    bool isRoosterInTraining(int rooster) const;
    void kickRoosterFromTraining(int rooster);

    void clonePlayerArmorItems(const std::vector<int>& itemIds) { _savedArmor = itemIds; }
    void clearPlayerArmorItems() { _savedArmor.clear(); }
    const std::vector<int>& getPlayerArmorItems() const { return _savedArmor; }

    // Copies the current rooster into the clone and dresses it in the room's armour.
    void setCurrentRoosterClone();
    void releaseCurrentRoosterClone() {}
    RoosterData* getCurrentRoosterClone() const { return _clone.get(); }

    // Room id and experience to 0, no roosters in training, no rooms; saved armour and clone stay.
    void purge();

  private:
    TrainingSystem();
    ~TrainingSystem();
    friend struct std::default_delete<TrainingSystem>;

    const TrainingRoom* findRoom(int roomId) const;

    int _currentRoomId = 0;
    int _trainingRoomXp = 0;
    std::vector<TrainingRoom> _rooms;
    std::vector<int> _roostersInTraining;
    std::vector<int> _savedArmor;
    std::unique_ptr<RoosterData> _clone;
};

}  // namespace Galdora
