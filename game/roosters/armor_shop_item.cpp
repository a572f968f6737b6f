/*
 * Reads armour's own values after the base class has read the shared ones; a member that is absent
 * leaves its fields unchanged.
 */
#include "game/roosters/armor_shop_item.h"

#include "game/core/data/parser_helper.h"
#include "game/roosters/json_reading.h"

namespace Galdora {

void ArmorShopItem::readMembers(const Members& members) {
    RoosterShopItem::readMembers(members);
    if (members.i) {
        // The element at index 1 is itself an array: [7, [10, 25]] gives a defence of 10 to 25.
        const rapidjson::Value& defense =
            ParserHelper::getArrayItem<const rapidjson::Value&>(*members.i, 1);
        _minDefense = ParserHelper::getArrayItem<int>(defense, 0);
        _maxDefense = ParserHelper::getArrayItem<int>(defense, 1);
    }
    if (members.ap) {
        const rapidjson::Value& attachments = ParserHelper::getObject(*members.ap);
        for (const auto& member : attachments.GetObject()) {
            _attachments[member.name.GetString()] =
                ParserHelper::getValue<std::string>(member.value);
        }
    }
}

}  // namespace Galdora
