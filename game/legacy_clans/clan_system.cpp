/*
 * Holds the one shared membership record, filled from replies and reset as a whole.
 */
#include "game/legacy_clans/clan_system.h"

#include "game/core/data/parser_helper.h"

namespace Galdora {

ClanSystem* ClanSystem::getInstance() {
    static ClanSystem instance;
    return &instance;
}

bool ClanSystem::initClanInfo(const rapidjson::Value& reply) {
    const rapidjson::Value* info = ParserHelper::findMember(reply, "ClanInfo");
    // Leaves the fields as they were, so a reply without clan data does not clear the membership.
    if (!info || info->IsNull()) {
        return false;
    }
    // The current value is the fallback, so an unusable element keeps what was held.
    clanId = ParserHelper::tryGetArrayItem<long long>(*info, 0, clanId);
    roosterId = ParserHelper::tryGetArrayItem<long long>(*info, 1, roosterId);
    role = static_cast<ClanDetails::RoosterRole>(
        ParserHelper::tryGetArrayItem<int>(*info, 2, static_cast<int>(role)));
    return true;
}

void ClanSystem::purge() {
    *this = ClanSystem();
}

}  // namespace Galdora
