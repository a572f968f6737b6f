#pragma once

#include <string>

#include "game/core/data/currency.h"

namespace Galdora {

// Sprite-frame names and localization keys of game values. No state.
class GameHelper {
  public:
    // "CA_Money.png", "CA_Gem.png", "CA_Gold.png", "DL_goldIcon.png", "DL_silverIcon.png",
    // "DL_bronzeIcon.png" for currencies 1 to 6; empty for any other value.
    static std::string getCurrencyIconName(Currency currency);
    // Always empty.
    static std::string getCurrencyIconName(const std::string& currency);
    // Localization key of a chest type 1 to 10 ("CHEST_VERY_COMMON" ... "CHEST_SHOP3"); empty
    // for any other value.
    static std::string getChestTypeString(int chestType);
    // "CA_Rarity<n>.png".
    static std::string getCardRarityIconName(int cardRarity);
};

}  // namespace Galdora
