#pragma once

#include <rapidjson/document.h>

#include <vector>

#include "game/world/dungeons/dungeon_data.h"

namespace Galdora {

// The dungeon mode's model: the dungeons and the player's records of the last
// "dungeon_getall", and the dungeon the player is registered in. Look-ups return copies.
// Lives to the end of the process; emptied at log-out.
class DungeonSystem {
  public:
    static constexpr const char* kCompleteGeneralEvent = "dungeon_complete_general";
    static constexpr const char* kCompleteSpecialEvent = "dungeon_complete_special";
    static constexpr int kGeneralType = 1;
    static constexpr int kSpecialType = 2;

    static DungeonSystem* getInstance();
    static void destroyInstance();

    void purge();
    // "dungeons" of the "dungeon_getall" data; false (nothing changed) when it is not a list.
    // Registers the dungeon live event with the start and end of the latest-ending dungeon.
    bool initData(const rapidjson::Value& data);
    // "playerDungeons"; false (records kept) when it is not a list.
    bool initUserData(const rapidjson::Value& data);

    std::vector<DungeoneData> getDungeonData() const { return _dungeons; }
    std::vector<UserDungeonData> getUserDungeonData() const { return _records; }
    std::vector<DungeoneData> getNormalDungeonData() const;
    int getSpecialDungeonId() const;
    DungeoneData getSpecialDungeon() const;
    // The empty record (id -1) when not listed.
    DungeoneData getDungeonDataById(int id) const;
    bool isValidDungeon(int id) const;
    bool hasUserDungeonById(int id) const;
    // Stopped when the player has no record of it.
    PlayerDungeonStatus getUserDungeoneStatus(int id) const;

    int getCurrentId() const { return _currentId; }
    void setCurrentId(int id) { _currentId = id; }
    DungeoneData getCurrentDungeoneData() const;
    int getCurrentDungeoneType() const { return getCurrentDungeoneData().type; }
    PlayerDungeonStatus getCurrentDungeoneStatus() const;
    UserDungeonData getUserCurrentDungeoneData() const;
    // The level fought next, from 1; -1 when none: the first record in progress (of any
    // dungeon) answers level + 1, a stopped record of the current dungeon its level.
    int getCurrentDungeoneLevel() const;
    std::vector<bool> getCurrentDungeoneLevelEquipments() const;

    // On the "dungeon_register" reply: the record starts again (level 0, in progress) and the
    // dungeon becomes current. False for a dungeon not listed.
    bool dungeonRegister(int id);
    // An in-progress record stops and no dungeon is current; false without a record.
    bool dungeonLeave(int id);
    // The "fight_dungeon_commit" data: the record of the reply's "dungeonId" takes its level and
    // status; a completed current dungeon is reported and left.
    bool updateUserData(const rapidjson::Value& data);

  private:
    DungeonSystem() = default;
    UserDungeonData* findRecord(int dungeonId);
    const UserDungeonData* findRecord(int dungeonId) const;

    std::vector<DungeoneData> _dungeons;
    std::vector<UserDungeonData> _records;
    int _currentId = -1;
};

}  // namespace Galdora
