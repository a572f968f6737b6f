/*
 * Builds one shop category button with its picture, title and notification mark, and runs the
 * countdown on the Easter egg button. build first removes the button it made before, so an object
 * holds one button at a time. When an Easter egg time is set, the button starts disabled with a
 * timer box, and updateCountdown has to be called repeatedly to refresh the text and enable the
 * button once the time has come. newItemsMarkShown works out from the shop and user state whether
 * a category deserves the mark.
 */
#include "game/shop/shop_category_button.h"

#include "game/core/data/game_helpers.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/popup_parts.h"
#include "game/roosters/shop_system.h"
#include "game/shop/shop_parts.h"

namespace Galdora {

namespace {

using engine::Vec2;

const char* const kTimerBoxFrame = "SHARED_TimeContainer.png";
const char* const kNotificationFrame = "SHARED_Notification.png";
const char* const kTimerSheet = "SharedPopup";
const char* const kTitlePrefix = "SHOP_CATEGORY_";
constexpr float kPressedZoom = -0.05f;
constexpr float kPictureAbove = 10;
constexpr float kTitleBelow = 25;
constexpr float kShopCategoryButtonTitleSize = 14;
const Vec2 kNotificationOffset(-30, 25);
constexpr float kTimerBoxY = 6;
constexpr float kShopCategoryButtonTimerSize = 8;
const Vec2 kTimerLabelPosition(57.67f, 8.35f);
const engine::Color3B kTimerColor(40, 40, 40);

// Chests and the Easter egg share a frame. Any category not named here, an unknown number
// included, gets the first one.
const char* frameOf(int category) {
    if (category == ShopCategoryButton::kConsumablesCategory) {
        return "SHOP_CategoryButton_3.png";
    }
    if (category == ShopCategoryButton::kChestsCategory ||
        category == ShopCategoryButton::kEasterEggCategory) {
        return "SHOP_CategoryButton_2.png";
    }
    return "SHOP_CategoryButton_1.png";
}

}  // namespace

// The timer box and label hang below the button and leave the parent with it. All three members
// are cleared together so that updateCountdown does not touch a removed label. Calling this with
// nothing built is harmless.
void ShopCategoryButton::remove() {
    if (_button) {
        _button->removeFromParent();
    }
    _button = nullptr;
    _timerBox = nullptr;
    _timerLabel = nullptr;
}

// Returns null when the button cannot be created; the previous one is gone by then. The category
// is stored as the button's tag, which identifies it later.
TableButton* ShopCategoryButton::build(engine::Node* parent, int category, bool markShown,
                                       engine::ui::Widget::TouchCallback onTouch) {
    remove();
    _button = TableButton::create(frameOf(category), std::move(onTouch));
    if (!_button) {
        return nullptr;
    }
    _button->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    _button->setPressedActionEnabled(true);
    _button->setZoomScale(kPressedZoom);
    _button->setTag(category);
    parent->addChild(_button);

    const Vec2 centre = centreOf(_button);
    // The category number completes both names: 3 gives "SHOP_Cat_3.png" here and the key
    // "SHOP_CATEGORY_3" for the title.
    ShopParts::addSprite(_button, "SHOP_Cat_" + std::to_string(category) + ".png",
                         centre + Vec2(0, kPictureAbove));
    if (gdLabel* title =
            gdLabel::createByKey(kTitlePrefix + std::to_string(category),
                                 kShopCategoryButtonTitleSize, LabelStyle::FirstOutlineShadow)) {
        title->setPosition(centre - Vec2(0, kTitleBelow));
        _button->addChild(title);
    }
    if (engine::Sprite* mark =
            ShopParts::addSprite(_button, kNotificationFrame, centre + kNotificationOffset)) {
        // The mark is created even when hidden, and named, so it can be found and switched on
        // without rebuilding the button.
        mark->setName(kNotificationName);
        mark->setVisible(markShown);
    }

    // Zero means there is no wait, and the button stays enabled without a timer.
    if (category == kEasterEggCategory && UserSystem::getInstance()->easterEggNextTime != 0) {
        _button->setEnabled(false);
        PopupParts::loadSheets({kTimerSheet});
        _timerBox = ShopParts::addSprite(_button, kTimerBoxFrame,
                                         Vec2(_button->getContentSize().width / 2, kTimerBoxY));
        if (_timerBox) {
            _timerLabel =
                ShopParts::addLabel(_timerBox, "", kShopCategoryButtonTimerSize,
                                    kTimerLabelPosition, kTimerColor, LabelStyle::FirstPlain);
        }
        // Fills the empty label at once. If the time has already passed, this call also takes the
        // box away and enables the button again.
        updateCountdown();
    }
    return _button;
}

// True while the countdown runs, false when there is none or it has just ended, so a caller can
// tell when to stop. With the next time at 1000, a call at 940 shows 60 and a call at 1000 ends
// it.
bool ShopCategoryButton::updateCountdown() {
    if (!_timerLabel) {
        return false;
    }
    const int64_t now = UserSystem::getInstance()->getNowTime();
    const int64_t next = UserSystem::getInstance()->easterEggNextTime;
    if (next <= now) {
        _timerBox->removeFromParent();
        // The label was a child of the box, so both are cleared; later calls then return at the
        // first check.
        _timerBox = nullptr;
        _timerLabel = nullptr;
        _button->setEnabled(true);
        return false;
    }
    _timerLabel->setString(GameHelpers::GetTimeFormattedShort(next - now));
    return true;
}

// The category names differ from the item types behind them: cards look at armour, chests at
// weapons and resources at packages. The Easter egg has no items to check and is marked when no
// waiting time is set.
bool ShopCategoryButton::newItemsMarkShown(int category) {
    const ShopSystem* shop = ShopSystem::getInstance();
    switch (category) {
        case kCardsCategory:
            return shop->getNewItemExists(ShopItemType::Armor);
        case kChestsCategory:
            return shop->getNewItemExists(ShopItemType::Weapon);
        case kConsumablesCategory:
            return shop->getNewItemExists(ShopItemType::Consumable);
        case kResourcesCategory:
            return shop->getNewItemExists(ShopItemType::Package);
        case kEasterEggCategory:
            return UserSystem::getInstance()->easterEggNextTime == 0;
        default:
            return false;
    }
}

}  // namespace Galdora
