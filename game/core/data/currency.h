#pragma once

namespace Galdora {

// The player's currencies; Any stands for a price in any of them.
enum class Currency : int {
    RealMoney = 1,
    Gem = 2,
    Gold = 3,
    GoldFeather = 4,
    SilverFeather = 5,
    BronzeFeather = 6,
    Any = 7,
};

}  // namespace Galdora
