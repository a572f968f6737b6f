#pragma once

#include <rapidjson/fwd.h>

#include <cstdint>
#include <string>

// The rows of the leaderboards and clan lists, each read from one element of a reply array;
// the rank is the element's 1-based position, given by the caller. A missing or mistyped
// number reads 0 and a missing text empty.

namespace Galdora {

// A row of the league and crown leaderboards.
class UserListData {
  public:
    UserListData() = default;
    UserListData(const rapidjson::Value& value, int rank);

    int getLevel() const { return _level; }
    int getRank() const { return _rank; }
    int64_t getUserId() const { return _userId; }
    // League score or crowns, by the list.
    int getScore() const { return _score; }
    const std::string& getUsername() const { return _username; }

  private:
    int _level = 0;
    int _rank = 0;
    int64_t _userId = 0;
    int _score = 0;
    std::string _username;
};

// A row of the clan leaderboards and clan lists.
class ClanListData {
  public:
    void init(int rank, const rapidjson::Value& value);

    int64_t getClanId() const { return _clanId; }
    int getRank() const { return _rank; }
    const std::string& getClanName() const { return _clanName; }
    // Shown as "CLAN_PER_%d"; 0 when the row has none.
    int getPermission() const { return _permission; }
    int getMembers() const { return _members; }
    int getScore() const { return _score; }
    // The clan flag frame "cf (%d).png".
    int getLogoId() const { return _logoId; }
    int getLevel() const { return _level; }

  private:
    int64_t _clanId = 0;
    int _rank = 0;
    std::string _clanName;
    int _permission = 0;
    int _members = 0;
    int _score = 0;
    int _logoId = 0;
    int _level = 0;
};

// A row of the tournament leaderboard.
class TournamentLeaderboardListData {
  public:
    // False, with the record unchanged and not to be listed, unless the element has "Id" and
    // "Name".
    bool init(int rank, const rapidjson::Value& value);

    int64_t getId() const { return _id; }
    const std::string& getName() const { return _name; }
    int getScore() const { return _score; }
    int getRank() const { return _rank; }

  private:
    int64_t _id = 0;
    std::string _name;
    int _score = 0;
    int _rank = 0;
};

// A row of a rooster leaderboard.
class RoosterListData {
  public:
    RoosterListData() = default;
    RoosterListData(const rapidjson::Value& value, int rank);

    int getLevel() const { return _level; }
    int getRank() const { return _rank; }
    int64_t getRoosterId() const { return _roosterId; }
    int getScore() const { return _score; }
    const std::string& getRoosterName() const { return _roosterName; }
    const std::string& getUsername() const { return _username; }

  private:
    int _level = 0;
    int _rank = 0;
    int64_t _roosterId = 0;
    int _score = 0;
    std::string _roosterName;
    std::string _username;
};

// A reward of a clan event quest.
class ClanEventQuestReward {
  public:
    // "Id" only when present; "Gem" and "Gold"; clanScore is the quest's clan score reward.
    void init(int clanScore, const rapidjson::Value& value);

    int getId() const { return _id; }
    int getGemReward() const { return _gemReward; }
    int getGoldReward() const { return _goldReward; }
    int getClanScoreReward() const { return _clanScoreReward; }

  private:
    int _id = 0;
    int _gemReward = 0;
    int _goldReward = 0;
    int _clanScoreReward = 0;
};

// One reward range of the clan event leaderboard: [min rank, max rank, clan XP, gold, gem].
class ClanReward {
  public:
    ClanReward() = default;
    // An element of "Reward"; elements it lacks read 0.
    explicit ClanReward(const rapidjson::Value& reward);

    int getMinRank() const { return _minRank; }
    int getMaxRank() const { return _maxRank; }
    int getClanXp() const { return _clanXp; }
    int getGold() const { return _gold; }
    int getGem() const { return _gem; }
    bool containsRank(int rank) const { return _minRank <= rank && rank <= _maxRank; }

  private:
    int _minRank = 0;
    int _maxRank = 0;
    int _clanXp = 0;
    int _gold = 0;
    int _gem = 0;
};

}  // namespace Galdora
