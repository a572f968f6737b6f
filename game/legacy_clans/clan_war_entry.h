#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/ref.h"

namespace Galdora {

// The outcome of one attack a war rooster made.
enum class FightResult : int { Won = 0, LostCommitted = 1, LostUncommitted = 2 };

// One fight of an older clan war's map ("Activities").
struct ClanWarActivity {
    int64_t attackerId = 0;
    int64_t defenderId = 0;
    bool attackerWon = false;
    bool committed = false;

    // Reads one element; a missing or mistyped value keeps its default.
    static ClanWarActivity fromJson(const rapidjson::Value& activity);
};

// What one side of a war has earned and has left, counted from the war map.
struct ClanWarTotals {
    static constexpr int kStarsPerRooster = 3;

    int totalStars = 0;       // 3 for each rooster of the other side
    int remainingFights = 0;  // 3 for each own rooster, less the attacks they made
    int starsCount = 0;       // attacks of its roosters that were won

    // side and other: the clan records ("FirstClan", "SecondClan"); activities: the map's.
    static ClanWarTotals count(const rapidjson::Value& side, const rapidjson::Value& other,
                               const rapidjson::Value& activities);
    // The star bar's fill, 0 when there are no stars to win.
    float starPercent() const;
    // "stars/total".
    std::string starText() const;
};

// One war rooster of a clan's column: its stats, the results of its attacks in order and the
// times it was beaten as a defender.
class ClanWarEntry : public engine::Ref {
  public:
    static constexpr int kMaxFights = 3;
    static constexpr int kMaxBeaten = 3;

    // One element of a clan's "Roosters"; never fails.
    static ClanWarEntry* create(const rapidjson::Value& rooster);
    // Reads the keys; a missing or mistyped value keeps its default, counts are kept in range.
    void initJSON(const rapidjson::Value& rooster);
    void addFightResult(FightResult result);
    // Counts the fight when this rooster attacked or was beaten in it.
    void addActivity(const ClanWarActivity& activity);

    std::string name;
    int race = 0;
    int beatenCount = 0;
    int fightCount = 0;
    int level = 0;
    int hitPoint = 0;
    int agility = 0;
    int charisma = 0;
    int strength = 0;
    int64_t id = 0;
    std::vector<FightResult> results;

  private:
    ClanWarEntry() = default;
};

// The "FightCount" of a rooster in the clan records, clamped to 0 to 3; 0 when it takes no part.
int clanWarFightCount(const rapidjson::Value& side, int64_t roosterId);

}  // namespace Galdora
