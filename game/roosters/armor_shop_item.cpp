#include "game/roosters/armor_shop_item.h"

#include "game/core/data/parser_helper.h"
#include "game/roosters/json_reading.h"

namespace Galdora {

bool ArmorShopItem::initFromJson(const rapidjson::Value& json) {
    if (!RoosterShopItem::initFromJson(json)) {
        return false;
    }
    return readsWithoutError([&] {
        if (json.HasMember("i")) {
            const rapidjson::Value& defense = ParserHelper::getArrayItem<const rapidjson::Value&>(
                ParserHelper::getMember(json, "i"), 1);
            _minDefense = ParserHelper::getArrayItem<int>(defense, 0);
            _maxDefense = ParserHelper::getArrayItem<int>(defense, 1);
        }
        if (json.HasMember("ap")) {
            const rapidjson::Value& attachments =
                ParserHelper::getObject(ParserHelper::getMember(json, "ap"));
            for (const auto& member : attachments.GetObject()) {
                _attachments[member.name.GetString()] =
                    ParserHelper::getValue<std::string>(member.value);
            }
        }
    });
}

}  // namespace Galdora
