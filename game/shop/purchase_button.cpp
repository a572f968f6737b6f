/*
 * Lays out a button that shows a currency icon and a price, with an optional title beside them.
 * Positions are fractions of the button picture's size, so the picture has to load before anything
 * is placed. The title decides between two layouts, and the same price label serves both. The
 * picture and the price label are required; the icon and the titles may be missing, and the
 * setters allow for that.
 */
#include "game/shop/purchase_button.h"

#include "game/core/services/user_system.h"
#include "game/core/ui/popup_parts.h"

namespace Galdora {

namespace {

constexpr float kPurchaseButtonLabelSize = 8;
constexpr float kPurchaseButtonIconScale = 0.85f;
constexpr float kTitledIconScale = 0.5f;
constexpr float kTopTitleGap = 1;

}  // namespace

PurchaseButton* PurchaseButton::create(Currency currency, int price, const std::string& title,
                                       int tag, bool shortPicture) {
    return engine::createRef(new PurchaseButton(), [&](PurchaseButton* button) {
        return button->init(currency, price, title, tag, shortPicture);
    });
}

bool PurchaseButton::init(Currency currency, int price, const std::string& title, int tag,
                          bool shortPicture) {
    // The button picture and icon are looked up by sprite frame name, so their sheets are loaded
    // first.
    PopupParts::loadSheets({"CommonAssets", "Buttons"});
    if (!initWithTextures(shortPicture ? kShortFrame : kLongFrame, {}, {},
                          engine::ui::TextureResType::PLIST)) {
        return false;
    }
    _currency = currency;
    if (tag != -1) {
        setTag(tag);
    }
    const engine::Size size = getContentSize();
    const bool titled = !title.empty();
    if (titled) {
        _titleLabel =
            gdLabel::create(title, kPurchaseButtonLabelSize, LabelStyle::FirstOutlineShadow);
        if (_titleLabel) {
            _titleLabel->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
            _titleLabel->setPosition(engine::Vec2(0.1f * size.width, 0.5f * size.height));
            addChild(_titleLabel);
        }
    }
    const std::string iconName = UserSystem::getIconForCurrency(currency);
    if (!iconName.empty() && (_icon = engine::Sprite::createWithSpriteFrameName(iconName))) {
        // On a button 100 wide with a title, the title starts at 10, the small icon is centred at
        // 57 and the price ends at 95. Without one, the icon is centred at 20 and the price starts
        // at 50.
        _icon->setPosition(
            engine::Vec2((titled ? 0.57f : 0.2f) * size.width, 0.5f * size.height));
        _icon->setScale(titled ? kTitledIconScale : kPurchaseButtonIconScale);
        addChild(_icon);
    }
    _priceLabel = gdLabel::create("", kPurchaseButtonLabelSize, LabelStyle::FirstOutlineShadow);
    if (!_priceLabel) {
        return false;
    }
    _priceLabel->setAnchorPoint(titled ? engine::Vec2::ANCHOR_MIDDLE_RIGHT
                                       : engine::Vec2::ANCHOR_MIDDLE_LEFT);
    _priceLabel->setPosition(
        engine::Vec2((titled ? 0.95f : 0.5f) * size.width, 0.5f * size.height));
    // Real-money prices are shown as they are; the others group their digits.
    _priceLabel->setIsPointNumber(currency != Currency::RealMoney);
    addChild(_priceLabel);
    // The text is set last, once the label exists and its digit grouping is chosen.
    setPrice(price);
    return true;
}

void PurchaseButton::setPrice(int price) {
    // Kept even without a label, so getPrice reports the last price set.
    _price = price;
    if (_priceLabel) {
        _priceLabel->setString(std::to_string(price));
    }
}

void PurchaseButton::setTopTitle(const std::string& text, int fontSize,
                                 const engine::Color3B& color) {
    if (_topTitle) {
        _topTitle->setString(text);
        _topTitle->setSystemFontSize(static_cast<float>(fontSize));
        return;
    }
    _topTitle = gdLabel::create(text, static_cast<float>(fontSize), LabelStyle::FirstOutlineShadow);
    if (!_topTitle) {
        return;
    }
    _topTitle->setColor(color);
    // Anchored at its bottom middle, so a larger font grows upwards and sideways, away from the
    // button.
    _topTitle->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_BOTTOM);
    const engine::Size size = getContentSize();
    _topTitle->setPosition(engine::Vec2(size.width / 2, size.height + kTopTitleGap));
    addChild(_topTitle);
}

void PurchaseButton::setIconScale(float scale) {
    if (_icon) {
        _icon->setScale(scale);
    }
}

}  // namespace Galdora
