#pragma once

#include <rapidjson/document.h>

namespace Galdora {

// One step of a fight as the server describes it (a replay): who attacked with which action
// and item, the damage, both HP values after the step, and whether the blow was critical,
// revived a rooster or was dodged.
class FightStep {
  public:
    virtual ~FightStep() = default;

    // Reads "Action", "AggressorId", "AggressorItemId", "TotalDamage", "PlayerHp",
    // "OpponentHp", "IsCritical", "IsRevived", "IsDodge" and "AnimationCycle". The integers must
    // all be there as 32-bit integers; a flag is true only for the JSON literal true. False,
    // with the step unchanged, when the object or an integer member does not read.
    bool init(const rapidjson::Value& step);

    int action = 0;
    int aggressorId = 0;
    int aggressorItemId = -1;
    int totalDamage = 0;
    int playerHp = 0;
    int opponentHp = 0;
    int animationCycle = 0;
    bool isCritical = false;
    bool isRevived = false;
    bool isDodge = false;
};

}  // namespace Galdora
