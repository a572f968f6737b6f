#pragma once

#include <rapidjson/fwd.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace Galdora {

// The configuration of one league, as the leaderboards read it.
class LeagueConfig {
  public:
    virtual ~LeagueConfig() = default;
    // Fills the record from one object; a missing or mistyped number reads 0 ("UpperLeagueId"
    // -1 when null), a missing icon empty.
    bool init(const rapidjson::Value& value);
    // "LEAGUE_NAME_%d" of the league id, localized.
    std::string getName() const;

    int getId() const { return _id; }
    int getUpperLeagueId() const { return _upperLeagueId; }
    int getBonusGold() const { return _bonusGold; }
    int getBonusXp() const { return _bonusXp; }
    int getMaxScore() const { return _maxScore; }
    int getMinScore() const { return _minScore; }
    const std::string& getIcon() const { return _icon; }

  private:
    int _id = 0;
    int _upperLeagueId = -1;
    int _bonusGold = 0;
    int _bonusXp = 0;
    int _maxScore = 0;
    int _minScore = 0;
    std::string _icon;
};

// The player's league: the league of the player's rooster (0 unranked, 1 to 6 the groups), the
// result of the last league period with its rewards, and the reward table by league number.
// Filled by the login, base-info, fight-commit and league-leaderboard replies; the score and
// the crowns are the session's (UserSystem). One instance per process; main thread only.
class LeagueSystem {
  public:
    // The result of the last period.
    enum ResultState { NoResult = 0, NoChange = 1, Promoted = 2, Relegated = 3, PromotedAgain = 4 };

    static LeagueSystem* getInstance();
    // Drops the instance (tests).
    static void destroyInstance();

    // "leagueInfo" [league, period time (64-bit), result, gem, gold, crowns (optional)] of the
    // object, applied whole: true with nothing changed when the object has none; false, with
    // nothing changed, when it is not an array of at least five integers. Never throws.
    bool init(const rapidjson::Value& value);
    // "leagueReward" {"<league>": [gem, gold]} of the configuration object: each array entry
    // replaces that league's rewards (gold 0 when the array is shorter); other entries are
    // skipped, and a missing or empty table keeps the rewards.
    void initLeagueRewards(const rapidjson::Value& config);
    // A league's rewards; 0 for a league without an entry.
    int getUserLeagueRewardGold(int league) const;
    int getUserLeagueRewardGem(int league) const;
    // Back to the unranked state without rewards (logout).
    void purge();

    int getCurrentLeague() const { return _currentLeague; }
    int64_t getPeriodTime() const { return _periodTime; }
    int getResultState() const { return _resultState; }
    // The town map shows the result once and then clears it.
    void clearResultState() { _resultState = NoResult; }
    int getResultGemReward() const { return _resultGem; }
    int getResultGoldReward() const { return _resultGold; }
    int getResultCrownReward() const { return _resultCrowns; }
    // The league configurations by league number. No reply fills them yet: readers treat a
    // league without a configuration as having none.
    const std::map<int, std::shared_ptr<LeagueConfig>>& getLeagueConfigs() const {
        return _leagueConfigs;
    }

  private:
    LeagueSystem() = default;

    std::map<int, std::shared_ptr<LeagueConfig>> _leagueConfigs;
    int _currentLeague = 0;
    int64_t _periodTime = 0;
    int _resultState = NoResult;
    int _resultGem = 0;
    int _resultGold = 0;
    int _resultCrowns = 0;
    // League -> (gold, gem).
    std::map<int, std::pair<int, int>> _leagueRewards;
};

}  // namespace Galdora
