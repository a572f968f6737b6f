#include "game/roosters/consumable_shop_item.h"

#include "game/roosters/json_reading.h"

namespace Galdora {

bool ConsumableShopItem::initFromJson(const rapidjson::Value& json) {
    if (!WeaponShopItem::initFromJson(json)) {
        return false;
    }
    return readsWithoutError([&] { readOptional(json, "mai", _maiValue); });
}

}  // namespace Galdora
