#pragma once

#include <functional>
#include <string>
#include <utility>

#include <rapidjson/fwd.h>

namespace Galdora {

// What the fight ending uses of the campaign and the dungeons (game/world/campaign,
// game/world/dungeons). Each hook starts neutral; the world's start-up wiring replaces it with
// the real system's call once that system is built.
struct FightEndingHooks {
    // CampaignSystem::getCurrentLevelId: the level the campaign holds as current.
    std::function<int()> campaignCurrentLevelId = [] { return 0; };
    // Sets CampaignSystem::advancePending: the campaign map moves its marker on re-entry.
    std::function<void()> setCampaignAdvancePending = [] {};
    // CampaignBaseData::getObjectiveString of the current level; empty for none.
    std::function<std::string()> campaignObjectiveText = [] { return std::string(); };
    // The chest type and id of the current dungeon's completion chest.
    std::function<std::pair<int, int>()> dungeonChestReward = [] { return std::pair(0, 0); };

    static FightEndingHooks& get();
    // Every hook back to neutral (tests).
    static void reset();
};

}  // namespace Galdora
