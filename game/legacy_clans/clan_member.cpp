/*
 * Turns one JSON element into a member record, resetting the object first so that nothing of an
 * earlier fill remains.
 */
#include "game/legacy_clans/clan_member.h"

#include "game/core/data/parser_helper.h"

namespace Galdora {

bool ClanMember::create(const rapidjson::Value& element, int position) {
    *this = ClanMember();
    // Set before the object check, so even a rejected element keeps its place in the list.
    this->position = position;
    if (!element.IsObject()) {
        return false;
    }
    userName = ParserHelper::tryGetValueByKey<std::string>(element, "UserName").value_or("");
    roosterName = ParserHelper::tryGetValueByKey<std::string>(element, "RoosterName").value_or("");
    roosterId = ParserHelper::tryGetValueByKey<long long>(element, "RoosterId").value_or(0);
    roosterLevel = ParserHelper::tryGetValueByKey<int>(element, "RoosterLevel").value_or(0);
    role = ParserHelper::tryGetValueByKey<int>(element, "Role").value_or(0);
    roosterScore = ParserHelper::tryGetValueByKey<int>(element, "RoosterScore").value_or(0);
    // Unlike the other numbers, defaults to -1, which keeps a missing league apart from a league
    // of 0.
    league = ParserHelper::tryGetValueByKey<int>(element, "League").value_or(-1);
    return true;
}

}  // namespace Galdora
