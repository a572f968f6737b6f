/*
 * Maps currencies, chest types and card rarities to sprite-frame names and localization keys,
 * without state or file access.
 */
#include "game/core/data/game_helper.h"

#include <array>

namespace Galdora {

std::string GameHelper::getCurrencyIconName(Currency currency) {
    switch (currency) {
        case Currency::RealMoney:
            return "CA_Money.png";
        case Currency::Gem:
            return "CA_Gem.png";
        case Currency::Gold:
            return "CA_Gold.png";
        case Currency::GoldFeather:
            return "DL_goldIcon.png";
        case Currency::SilverFeather:
            return "DL_silverIcon.png";
        case Currency::BronzeFeather:
            return "DL_bronzeIcon.png";
        // Any ends here too, since a price in any currency has no icon of its own.
        default:
            return {};
    }
}

std::string GameHelper::getCurrencyIconName(const std::string&) {
    return {};
}

// Chest types count from 1 and the array from 0, so type 1 reads entry 0. The range check must
// come before the subtraction is used as an index.
std::string GameHelper::getChestTypeString(int chestType) {
    static const std::array<const char*, 10> kKeys = {
        "CHEST_VERY_COMMON", "CHEST_COMMON",  "CHEST_NORMAL",        "CHEST_RARE",
        "CHEST_SUPER_RARE",  "CHEST_MAGICAL", "CHEST_SUPER_MAGICAL", "CHEST_SHOP1",
        "CHEST_SHOP2",       "CHEST_SHOP3"};
    if (chestType < 1 || chestType > static_cast<int>(kKeys.size())) {
        return {};
    }
    return kKeys[static_cast<size_t>(chestType - 1)];
}

// The number is not checked: 3 gives "CA_Rarity3.png", and an unknown rarity still gives a name.
std::string GameHelper::getCardRarityIconName(int cardRarity) {
    return "CA_Rarity" + std::to_string(cardRarity) + ".png";
}

}  // namespace Galdora
