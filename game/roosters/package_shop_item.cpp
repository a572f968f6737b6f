/*
 * Reads a package's currency amounts and optional chest id from JSON on top of the base item's
 * members, and answers what the package contains.
 */
#include "game/roosters/package_shop_item.h"

#include "game/core/data/parser_helper.h"
#include "game/roosters/json_reading.h"

namespace Galdora {

namespace {

constexpr int kLastCurrency = 6;

}  // namespace

// The base part is read first; an absent "cur" throws, while an absent "che" leaves the chest id
// as it was.
void PackageShopItem::readMembers(const Members& members) {
    RoosterShopItem::readMembers(members);
    readPerCurrency(requiredMember(members.cur, "cur"), _containedCurrency);
    readOptional(members.che, _chestId);
}

float PackageShopItem::getContainedCurrency(Currency currency) const {
    const int n = static_cast<int>(currency);
    return n >= 1 && n <= kLastCurrency ? _containedCurrency[static_cast<size_t>(n)] : 0;
}

// Amounts above 0 for currencies 2 and 5 give 0, for 5 alone give 5.
int PackageShopItem::getMainContainedCurrency() const {
    int found = 0;
    for (int c = 1; c <= kLastCurrency; ++c) {
        if (_containedCurrency[static_cast<size_t>(c)] > 0) {
            // A second currency with an amount settles the answer.
            if (found != 0) {
                return 0;
            }
            found = c;
        }
    }
    return found;
}

bool PackageItemInsideItem::initFromJson(const rapidjson::Value& json) {
    return readsWithoutError([&] {
        itemId = ParserHelper::getValueByKey<int>(json, "ItemId");
        quantity = ParserHelper::getValueByKey<int>(json, "Quantity");
        itemType = ParserHelper::getValueByKey<int>(json, "ItemType");
    });
}

}  // namespace Galdora
