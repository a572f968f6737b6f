#pragma once

#include "engine/ui/button.h"

namespace Galdora {

class ShopItemBase;

// What the offer popups share.
class OfferParts {
  public:
    static constexpr const char* kBuyFrame = "BUTTON_LongGreen.png";
    static constexpr const char* kBuyKey = "ONLY_OTO";

    // The green buy button: the localized "ONLY_OTO" filled with the package's final
    // real-money price, disabled (and greyed) while the store has not told that price. Null
    // without the frame or the label.
    static engine::ui::Button* createBuyButton(const ShopItemBase& package,
                                               engine::ui::Widget::TouchCallback listener);
};

}  // namespace Galdora
