#pragma once

#include <rapidjson/document.h>

#include <vector>

#include "game/roosters/rooster_data.h"

namespace Galdora {

// The "game_equip" request that saves a rooster's six item slots; the barracks and the fight
// entry send it alike.
struct EquipRequest {
    static constexpr const char* kApiName = "game_equip";

    // For slots 0 to 5 in order, the catalogue id of the upgrade class's base item in the slot;
    // 0 for an empty slot or an id the catalogue lacks.
    static std::vector<int> getItemIds(const RoosterData& rooster);
    // {"roosterId": the rooster's 64-bit id, "items": getItemIds}.
    static rapidjson::Document generateAssignItemRapidJson(const RoosterData& rooster);
    // Whether the edited slots differ from the stored ones (in length or in any position), so
    // that saving them is worth a request.
    static bool isSendAssignItemsToRooster(const std::vector<int>& stored,
                                           const std::vector<int>& edited);
    static bool isSendAssignItemsToRooster(const RoosterData& stored, const RoosterData& edited);
};

}  // namespace Galdora
