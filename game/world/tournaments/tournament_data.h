#pragma once

#include <rapidjson/document.h>

#include <array>
#include <cstdint>
#include <string>

namespace Galdora {

// Where the player stands with a tournament, decided once when its record is read.
enum class TournamentState : int {
    RegistrationOpen = 0,
    Registered = 1,
    RunningJoined = 2,
    FinishedJoined = 3,
    RegistrationOver = 4,
    FinishedWithout = 5,
};

// One tournament of the tournament list.
class TournamentData {
  public:
    // False when registration has not opened yet, or "Rewards", "LevelRange" or "Times" is
    // present but not an array of two, two and four numbers (or "Times" is missing). Other
    // missing members keep their defaults.
    bool init(const rapidjson::Value& tournament);

    TournamentState state = TournamentState::RegistrationOpen;
    int id = -1;
    int type = 0;
    int memberCount = 0;
    int joinCost = 0;
    int goldReward = 0;
    int gemReward = 0;
    int lowestLevel = 0;
    int highestLevel = 9999;
    int race = 0;
    int icon = 1;
    // Registration opens, registration closes, the tournament starts, it ends (epoch seconds).
    std::array<int64_t, 4> times{};
    bool joined = false;
    std::string title = "non";
};

// One rooster of a bracket.
class TournamentPlayerData {
  public:
    // False without a text "Name".
    bool init(const rapidjson::Value& player);

    std::string name;
    int race = 0;
    int level = 0;
    int64_t id = 0;
};

// One fight of a bracket round, from the side of the rooster it belongs to.
class TournamentLog {
  public:
    bool init(const rapidjson::Value& log);
    bool isWin() const { return status == 1; }

    int fightNumber = 0;
    int remainingHp = 0;
    int64_t firstRoosterId = 0;
    int status = 0;
};

// The statistics of one rooster in one round, built by adding its logs.
class TournamentDetailsData {
  public:
    void addLog(TournamentLog log);
    // Wins in percent of the fights, truncated; 0 without fights.
    int getWinPercentage() const;

    std::string name;
    int race = 0;
    int64_t roosterId = 0;
    int64_t hpTotal = 0;
    int wins = 0;
    int fights = 0;
};

// The payload of a tournament reply: the member "Data" inside "data", or "data" itself; null
// without "data".
const rapidjson::Value* tournamentReplyData(const rapidjson::Value& reply);

}  // namespace Galdora
