#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/shop/chest.h"

namespace Galdora {

// 1 completed (cannot be entered again), 2 in progress, 3 stopped (a lost fight, a leave, or
// no record at all).
enum class PlayerDungeonStatus : int { Completed = 1, InProgress = 2, Stopped = 3 };

// One dungeon as "dungeon_getall" describes it: a timed run of levels with an entry fee, a
// retry fee, rewards by player level and a chest on completion. A plain value; the dungeon
// system hands out copies.
class DungeoneData {
  public:
    // One reward: item id first, then its count when given.
    using RewardEntry = std::vector<int>;

    // False on a missing or mistyped required key ("name", "id", "startDate", "endTime",
    // "type", "difficulty", "levels", "enterCost"); optional keys that do not fit are ignored.
    bool init(const rapidjson::Value& dungeon);

    // The flag list of a level; empty out of range.
    std::vector<bool> getLevelEquipments(int index) const;
    std::vector<int> getRewardsMapKeys() const;
    // The rewards of the first threshold at or above the player's level, else of key 0; empty
    // when neither exists.
    std::vector<RewardEntry> getRewardsByLevel(int level) const;

    int id = -1;
    std::string name;
    std::vector<std::vector<bool>> levelEquipments;
    int enterCost = 0;
    int64_t startDate = 0;
    int64_t endTime = 0;
    int levels = 0;
    int type = 1;
    int difficulty = 1;
    std::map<int, std::vector<RewardEntry>> rewardsByLevel;
    Chest chestReward;
    // Reward tiles the completion chest yields: guaranteed cards, gems, gold.
    int rewardTileCount = 0;
    int retryCost = 0;
};

// The player's state in one dungeon.
class UserDungeonData {
  public:
    // False when "dungeonId", "retryCount" or "status" is missing or not a number; "level" is
    // 0 unless given as a number.
    bool init(const rapidjson::Value& record);

    void setId(int id) { dungeonId = id; }
    void setLevel(int value) { level = value; }
    void setRetryCount(int value) { retryCount = value; }
    void setDungeonStatus(PlayerDungeonStatus value) { status = value; }

    int dungeonId = 0;
    // The server's level: in progress the next fight is level + 1, stopped it is level.
    int level = 0;
    int retryCount = 0;
    PlayerDungeonStatus status = PlayerDungeonStatus::Stopped;
};

}  // namespace Galdora
