#pragma once

#include <rapidjson/document.h>

#include <memory>
#include <vector>

#include "game/roosters/rooster_data.h"

namespace Galdora {

// The model of one raid fight: the guardians to beat and their points, the kill levels at which
// the boss stages begin, the boss's hit time per stage, and the player's progress through them.
// Filled from the "raid_fight_begin" reply; lives to the end of the process and keeps the last
// fight's values between fights.
class RaidSystem {
  public:
    static RaidSystem* getInstance();
    static void destroyInstance();

    // The reply's data: false when "opponentRoosters" or "pointOpponentRoosters" is missing or
    // not an array, or an item of a two-item "limitLevels" array is not a number. The model is
    // reset first either way.
    bool init(const rapidjson::Value& data);
    void reset();

    // Guardian 1, or none without guardians.
    RoosterData* getFirstRooster();
    // The guardian after the current one, or none when all were given.
    RoosterData* getNextRooster();
    bool isGuardiansFinished() const;
    // Adds the current guardian's points to the kill level.
    void addCurrentRoosterScoreToTotal();
    // 0 while the guardians are fought, then boss stages 1 to 3 by the kill level.
    int getRaidStateForBoss() const;
    // The kill level at which stage i + 1 begins; -1 out of range.
    int getRaidBoundByIndex(int index) const;
    // The boss hit time of the current stage; 0 below the first stage.
    int getBossHitTime() const;
    // The running raid's id (the value of the live event of type 9); -1 when none runs.
    static int getRaidID();

    int getGuardianIndex() const { return _guardianIndex; }
    int getKillLevel() const { return _killLevel; }
    int getMaxCombo() const { return _maxCombo; }
    int getBackgroundTypeId() const { return _backgroundTypeId; }
    int getBossId() const { return _bossId; }
    size_t getGuardianCount() const { return _guardians.size(); }

  private:
    RaidSystem() = default;
    RoosterData* guardianAt(int number);

    std::vector<std::unique_ptr<RoosterData>> _guardians;
    int _guardianIndex = 0;
    int _killLevel = 0;
    int _maxCombo = 0;
    int _backgroundTypeId = 0;
    int _bossId = 0;
    std::vector<int> _limitLevels;
    std::vector<int> _guardianPoints;
    std::vector<int> _bossHitTimes;
};

}  // namespace Galdora
