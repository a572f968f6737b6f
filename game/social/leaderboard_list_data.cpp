/*
 * Turns the JSON elements of leaderboard and clan replies into plain row records. Three small
 * readers supply a default for a value that cannot be read, so a damaged element still gives a
 * row; TournamentLeaderboardListData alone can refuse one. Ranks come from the caller and are
 * stored as given. The key spelling differs by record, such as "id" against "Id", and must match
 * the reply being read.
 */
#include "game/social/leaderboard_list_data.h"

#include <rapidjson/document.h>

#include "game/core/data/parser_helper.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;

int number(const Json& object, const char* key) {
    return ParserHelper::tryGetValueByKey<int>(object, key).value_or(0);
}

// Read as long long, so ids above 2147483647 keep their value.
int64_t id(const Json& object, const char* key) {
    return ParserHelper::tryGetValueByKey<long long>(object, key).value_or(0);
}

std::string leaderboardListDataText(const Json& object, const char* key) {
    return ParserHelper::tryGetValueByKey<std::string>(object, key).value_or("");
}

}  // namespace

UserListData::UserListData(const Json& value, int rank)
    : _level(number(value, "level")),
      _rank(rank),
      _userId(id(value, "id")),
      _score(number(value, "score")),
      _username(leaderboardListDataText(value, "name")) {}

void ClanListData::init(int rank, const Json& value) {
    _clanId = id(value, "Id");
    _rank = rank;
    _clanName = leaderboardListDataText(value, "Name");
    _permission = number(value, "Permission");
    _members = number(value, "NumberCount");
    _score = number(value, "Score");
    _logoId = number(value, "Icon");
    _level = number(value, "Level");
}

bool TournamentLeaderboardListData::init(int rank, const Json& value) {
    // Presence is tested, not type: an "Id" of the wrong type passes and reads 0.
    if (!ParserHelper::findMember(value, "Id") || !ParserHelper::findMember(value, "Name")) {
        return false;
    }
    _id = id(value, "Id");
    _name = leaderboardListDataText(value, "Name");
    _score = number(value, "Score");
    _rank = rank;
    return true;
}

RoosterListData::RoosterListData(const Json& value, int rank)
    : _level(number(value, "RoosterLevel")),
      _rank(rank),
      _roosterId(id(value, "RoosterId")),
      _score(number(value, "RoosterScore")),
      _roosterName(leaderboardListDataText(value, "RoosterName")),
      _username(leaderboardListDataText(value, "UserName")) {}

void ClanEventQuestReward::init(int clanScore, const Json& value) {
    // Without an "Id" the earlier _id stays, while the two rewards are overwritten in any case.
    if (auto questId = ParserHelper::tryGetValueByKey<int>(value, "Id")) {
        _id = *questId;
    }
    _gemReward = number(value, "Gem");
    _goldReward = number(value, "Gold");
    _clanScoreReward = clanScore;
}

// Read by position: [1, 3, 500, 200, 10] covers ranks 1 to 3 with 500 clan XP, 200 gold and 10
// gems. An empty array gives the range 0 to 0, which no 1-based rank falls into.
ClanReward::ClanReward(const Json& reward)
    : _minRank(ParserHelper::tryGetArrayItem<int>(reward, 0, 0)),
      _maxRank(ParserHelper::tryGetArrayItem<int>(reward, 1, 0)),
      _clanXp(ParserHelper::tryGetArrayItem<int>(reward, 2, 0)),
      _gold(ParserHelper::tryGetArrayItem<int>(reward, 3, 0)),
      _gem(ParserHelper::tryGetArrayItem<int>(reward, 4, 0)) {}

}  // namespace Galdora
