/*
 * Reads a consumable's members: the weapon part first, then its own "mai" value.
 */
#include "game/roosters/consumable_shop_item.h"

#include "game/roosters/json_reading.h"

namespace Galdora {

void ConsumableShopItem::readMembers(const Members& members) {
    WeaponShopItem::readMembers(members);
    readOptional(members.mai, _maiValue);
}

}  // namespace Galdora
