#pragma once

#include <rapidjson/document.h>

#include <cstdint>

#include "game/legacy_clans/clan_details.h"

namespace Galdora {

// The player's membership of an older clan. The legacy clan screens write the fields directly
// when the player joins or leaves; nothing purges it at logout.
class ClanSystem {
  public:
    static ClanSystem* getInstance();

    // Reads the reply's "ClanInfo": false when it is missing or null. An array gives the clan
    // id, the rooster id and the role from its elements 0, 1 and 2, each only when it is an
    // integer.
    bool initClanInfo(const rapidjson::Value& reply);
    // Back to no clan.
    void purge();

    // 0 or less: no clan (-1 after leaving).
    int64_t clanId = 0;
    int64_t roosterId = 0;
    ClanDetails::RoosterRole role = ClanDetails::RoosterRole::None;
    ClanDetails::RoosterJoinState joinState = ClanDetails::RoosterJoinState{0};

  private:
    ClanSystem() = default;
};

}  // namespace Galdora
