/*
 * Builds the buy button that the offer popups place on their panels. The label is made before the
 * listener is attached and before the package's price decides whether the button can be pressed,
 * so a caller gets either a complete button or null.
 */
#include "game/shop/offers/offer_parts.h"

#include <utility>

#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/ui/popup_parts.h"
#include "game/roosters/shop_item_base.h"

namespace Galdora {

namespace {

constexpr float kOfferPartsTitleSize = 9;

}  // namespace

engine::ui::Button* OfferParts::createBuyButton(const ShopItemBase& package,
                                                engine::ui::Widget::TouchCallback listener) {
    auto* button = engine::ui::Button::create(kBuyFrame, "", "", engine::ui::TextureResType::PLIST);
    if (!button) {
        return nullptr;
    }
    const std::string text = GameHelpers::formatLocalized(
        GameOptions::getInstance()->getLocalizedString(std::string(kBuyKey)),
        package.getRealPriceText());
    if (!PopupParts::addCentredLabel(button, text, kOfferPartsTitleSize)) {
        return nullptr;
    }
    button->addTouchEventListener(std::move(listener));
    // Checked once, while the button is made, so the state is that of this moment.
    if (!package.isPurchasable()) {
        button->setEnabled(false);
        button->setBright(false);
    }
    return button;
}

}  // namespace Galdora
