/*
 * Fills one arsenal card and refills it when the table shows another item there. updateItem works
 * out the lock state first, since names, frames and visibility depend on it, then updates the
 * button that carries the other parts. Parts are created when first needed and changed in place
 * afterwards. The order matters: the picture is placed by the item background, and applyLook comes
 * last because it overrides what the earlier steps left visible. A finished tap goes to the buy
 * callback with the button as sender.
 */
#include "game/roosters/arsenal/arsenal_item_card.h"

#include <algorithm>

#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/popup_parts.h"
#include "game/roosters/inventory_system.h"
#include "game/roosters/rooster_shop_item.h"

namespace Galdora {

namespace {

using engine::ui::TextureResType;
using engine::ui::Widget;

constexpr const char* kWeaponCard = "ARSENAL_Weapon_Card";
constexpr const char* kArmorCard = "ARSENAL_Armor_Card";
// The bar names are only prefixes; updateCardProgress completes them with "Back.png", "Full.png",
// "Not_Full.png" or "Reflect.png".
constexpr const char* kWeaponBar = "ARSENAL_Weapon_Level_Bar_";
constexpr const char* kArmorBar = "ARSENAL_Armor_Level_Bar_";
constexpr const char* kArsenalItemCardNewBadgeFrame = "SHOP_NewBadge.png";
constexpr const char* kLockedSignFrame = "ARSENAL_Locked_Sign.png";
constexpr const char* kUnknownKey = "UNKNOWN_WEAPON";
constexpr const char* kArsenalItemCardNewKey = "NEW";

const engine::Vec2 kButtonOffset(0, -2);
// Being negative, it makes the pressed button shrink instead of grow.
constexpr float kButtonZoom = -0.05f;
constexpr float kItemBackgroundRise = 12;
constexpr float kPictureScale = 0.7f;
constexpr float kPictureLift = 15;
constexpr int kPairFontSize = 8;
constexpr float kPairWidthLess = 2;
const engine::Vec2 kPairPosition(3, 18);
// An owned card has its progress bar at y = 16, so the icon and name move up from 18 to 32 to
// clear it.
const engine::Vec2 kOwnedPairPosition(3, 32);
constexpr float kArsenalItemCardLevelFontSize = 12;
const engine::Vec2 kArsenalItemCardNewBadgeOffset(-26, 34);
constexpr float kNewFontSize = 9;
constexpr float kArsenalItemCardBarY = 16;
constexpr float kBarBackScale = 0.9f;
// A little under 100, so that a rounding error in the float division cannot keep a complete set of
// cards from counting as full.
constexpr float kFullPercent = 99.9f;
constexpr float kArsenalItemCardPulseSeconds = 1;
constexpr uint8_t kReflectionOpacity = 200;
constexpr float kCountFontSize = 8;
constexpr float kCountDrop = 1;
const engine::Vec2 kLockedSignOffset(2, 10);

// Drawing order on the button.
constexpr int kArsenalItemCardBackgroundZ = -1;
constexpr int kPictureZ = 1;
constexpr int kPartsZ = 2;
constexpr int kLockedSignZ = 5;

}  // namespace

ArsenalItemCard* ArsenalItemCard::create() {
    return engine::createRef(new ArsenalItemCard(),
                             [](ArsenalItemCard* card) { return card->init(); });
}

// ---- sprite names ---------------------------------------------------------------------------

ArsenalItemCard::LockState ArsenalItemCard::getCardLockState(const RoosterShopItem* item) {
    // The order of the tests decides the state: the level is checked before ownership, so an item
    // above the player's level shows as locked even when it is in the inventory. A negative id
    // counts as no item.
    if (!item || item->getId() < 0) {
        return LockState::NoItem;
    }
    if (UserSystem::getInstance()->level < item->getMinLevel()) {
        return LockState::LevelLocked;
    }
    if (InventorySystem::getInstance()->getUserHasItem(static_cast<int>(item->getId()))) {
        return LockState::Owned;
    }
    return LockState::NotOwned;
}

// Types other than armour use the weapon card, and states other than Owned use the disabled
// picture: a locked armour gives "ARSENAL_Armor_Card_Disable.png".
std::string ArsenalItemCard::getCardBackgroundName(ShopItemType type, LockState state) {
    const std::string base = type == ShopItemType::Armor ? kArmorCard : kWeaponCard;
    return base + (state == LockState::Owned ? ".png" : "_Disable.png");
}

std::string ArsenalItemCard::getItemBackGroundName(LockState state) {
    switch (state) {
        case LockState::Owned:
            return "ARSENAL_Card_Back.png";
        case LockState::LevelLocked:
            return "ARSENAL_Card_Back_Locked.png";
        // Covers both NotOwned and NoItem.
        default:
            return "ARSENAL_Card_Back_Dis.png";
    }
}

// The rarity's number is part of the file name: rarity 2 on a card that is not owned gives
// "CA_Rarity_2_Dis.png". Changing the enum's values would therefore pick other pictures.
std::string ArsenalItemCard::getItemRarityIconName(CardRarity rarity, LockState state) {
    return "CA_Rarity_" + std::to_string(static_cast<int>(rarity)) +
           (state == LockState::Owned ? ".png" : "_Dis.png");
}

std::string ArsenalItemCard::getBarName(ShopItemType type) {
    return type == ShopItemType::Armor ? kArmorBar : kWeaponBar;
}

// ---- filling --------------------------------------------------------------------------------

void ArsenalItemCard::updateItem(RoosterShopItem* item, int column) {
    PopupParts::loadSheets({"CommonAssets", "Arsenal"});
    unscheduleAllCallbacks();
    _item = item;
    _itemId = item ? static_cast<int>(item->getId()) : -1;
    _lockState = getCardLockState(item);
    // Hiding the button hides the parts attached to it as well, so an empty place in the row needs
    // no further clearing.
    if (!item) {
        if (_button) {
            _button->setVisible(false);
        }
        return;
    }
    const ShopItemType type = item->getType();
    if (!updateButton(type, column)) {
        return;
    }
    updateRarityAndName(*item);
    updateItemBackground();
    updatePicture(*item);
    updateNewBadge(*item);
    updateCardProgress(*item, type);
    applyLook(*item);
}

// The column is used only when the button is created: column 2 puts it two column widths to the
// right, plus the offset. Later calls change the texture but not the place, so a card has to stay
// in its column.
bool ArsenalItemCard::updateButton(ShopItemType type, int column) {
    const std::string texture = getCardBackgroundName(type, _lockState);
    if (!_button) {
        _button = TableButton::create(
            texture,
            [this](engine::Ref* sender, Widget::TouchEventType t) { itemCallback(sender, t); });
        if (!_button) {
            return false;
        }
        _button->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
        _button->setPosition(engine::Vec2(kColumnWidth * static_cast<float>(column), 0) +
                             kButtonOffset);
        _button->setZoomScale(kButtonZoom);
        _button->setPressedActionEnabled(true);
        addChild(_button);
    } else {
        _button->loadTextures(texture, {}, {}, TextureResType::PLIST);
    }
    // Shows the button again after an earlier call without an item has hidden it.
    _button->setVisible(true);
    // The buy callback receives only the sender, so the item travels on the button. It has to be
    // renewed with each refill, or a tap would still point to the previous item.
    _button->setUserData(_item);
    return true;
}

void ArsenalItemCard::updateRarityAndName(const RoosterShopItem& item) {
    // A level-locked item keeps its name secret behind a general text; an item that is merely not
    // owned shows its own.
    const std::string name = _lockState == LockState::LevelLocked
                                 ? GameHelpers::getLocalString(kUnknownKey)
                                 : item.getName();
    const std::string icon = getItemRarityIconName(item.getRarity(), _lockState);
    // The pair gets 2 less than the button's width, cut to a whole number: 75.5 leaves 73.
    const int width = static_cast<int>(_button->getContentSize().width - kPairWidthLess);
    if (!_rarityPair) {
        _rarityPair = IconLabelPair::create(icon, name, kPairFontSize, width);
        if (!_rarityPair) {
            return;
        }
        _button->addChild(_rarityPair, kPartsZ);
    } else {
        _rarityPair->updatePair(icon, name, kPairFontSize, width);
    }
    // The level is written on the rarity icon, or on the pair itself when that has no icon.
    engine::Node* holder = _rarityPair->getIcon();
    if (!holder) {
        holder = _rarityPair;
    }
    // If the icon is no longer the one the label was put on, the label is dropped here and made
    // again below on the current holder.
    if (_levelLabel && _levelLabel->getParent() != holder) {
        _levelLabel->removeFromParent();
        _levelLabel = nullptr;
    }
    // The "1" is only a starting text; applyLook sets the real level or clears it before
    // updateItem ends.
    if (!_levelLabel && (_levelLabel = gdLabel::create("1", kArsenalItemCardLevelFontSize,
                                                       LabelStyle::FirstOutlineShadow))) {
        _levelLabel->setPosition(holder == _rarityPair ? engine::Vec2::ZERO : centreOf(holder));
        holder->addChild(_levelLabel);
    }
}

void ArsenalItemCard::updateItemBackground() {
    const std::string frame = getItemBackGroundName(_lockState);
    if (!_itemBackground) {
        if (!(_itemBackground = engine::Sprite::createWithSpriteFrameName(frame))) {
            return;
        }
        _itemBackground->setPosition(centreOf(_button) + engine::Vec2(0, kItemBackgroundRise));
        _button->addChild(_itemBackground, kArsenalItemCardBackgroundZ);
    } else {
        _itemBackground->setSpriteFrame(frame);
    }
}

void ArsenalItemCard::updatePicture(const RoosterShopItem& item) {
    // A locked item's picture is only hidden, not removed, so the card can use the same sprite for
    // its next item.
    if (_lockState == LockState::LevelLocked) {
        if (_picture) {
            _picture->setVisible(false);
        }
        return;
    }
    const std::string file = kIconFolder + item.getIcon();
    if (_picture) {
        // When the item's own picture cannot be loaded, the substitute takes its place; otherwise
        // a reused card could go on showing the previous item.
        if (!_picture->setTexture(file)) {
            _picture->setTexture(kMissingIcon);
        }
    } else {
        _picture = engine::Sprite::create(file);
        if (!_picture && !(_picture = engine::Sprite::create(kMissingIcon))) {
            return;
        }
        _picture->setScale(kPictureScale);
        _picture->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_BOTTOM);
        _button->addChild(_picture, kPictureZ);
    }
    // The picture stands on its bottom edge, 15 above the lower edge of the background. With the
    // background centred at y = 60 and 50 high, that edge is at 35 and the picture starts at 50.
    if (_itemBackground) {
        const engine::Vec2 at = _itemBackground->getPosition();
        const float bottom = at.y - _itemBackground->getContentSize().height / 2;
        _picture->setPosition(engine::Vec2(at.x, bottom + kPictureLift));
    }
    // Undoes the hiding done for a level-locked item that used this card before.
    _picture->setVisible(true);
}

void ArsenalItemCard::updateNewBadge(const RoosterShopItem& item) {
    const InventoryItemData* record =
        InventorySystem::getInstance()->getInvetoryItemData(static_cast<int>(item.getId()));
    // An item without an inventory record is not new.
    const bool isNew = record && record->getNewFlag();
    // The badge is made the first time a new item needs it; from then on it is only shown or
    // hidden.
    if (!_newBadge && isNew) {
        if (!(_newBadge =
                  engine::Sprite::createWithSpriteFrameName(kArsenalItemCardNewBadgeFrame))) {
            return;
        }
        PopupParts::addCentredLabel(_newBadge, GameHelpers::getLocalString(kArsenalItemCardNewKey),
                                    kNewFontSize);
        _newBadge->setPosition(centreOf(_button) + kArsenalItemCardNewBadgeOffset);
        _button->addChild(_newBadge, kPartsZ);
    }
    if (_newBadge) {
        _newBadge->setVisible(isNew);
    }
}

void ArsenalItemCard::updateCardProgress(const RoosterShopItem& item, ShopItemType type) {
    // Only owned items have progress. The bar and the full badge may still be visible from an
    // earlier item; applyLook hides them.
    if (_lockState != LockState::Owned) {
        setPulse(false);
        return;
    }
    const InventoryItemData* record =
        InventorySystem::getInstance()->getInvetoryItemData(static_cast<int>(item.getId()));
    const int needed = item.getCardsToUpgrade();
    const int held = record ? record->getCards() : 0;
    _cardsToUpgrade = needed;
    // The divisor is at least 1, so an item that needs no cards does not divide by zero. Holding 3
    // of 20 gives 15 percent, and 25 of 20 gives 125, which counts as full.
    const float percent =
        static_cast<float>(held) / static_cast<float>(std::max(needed, 1)) * 100.0f;
    const bool full = percent >= kFullPercent;
    const std::string prefix = getBarName(type);
    const std::string barFrame = prefix + (full ? "Full.png" : "Not_Full.png");

    const engine::Vec2 barPlace(_button->getContentSize().width / 2, kArsenalItemCardBarY);
    if (!_barBack) {
        _barBack = engine::Sprite::createWithSpriteFrameName(prefix + "Back.png");
        _bar = engine::ui::LoadingBar::create(barFrame, TextureResType::PLIST, percent);
        _barReflection = engine::Sprite::createWithSpriteFrameName(prefix + "Reflect.png");
        _countLabel = gdLabel::create("", kCountFontSize, LabelStyle::FirstOutlineShadow);
        // The four parts exist together or not at all: the branch below tests only _barBack and
        // then uses the others too. Clearing all of them on a failure lets the next update try
        // again.
        if (!_barBack || !_bar || !_barReflection || !_countLabel) {
            _barBack = nullptr;
            _bar = nullptr;
            _barReflection = nullptr;
            _countLabel = nullptr;
            return;
        }
        _barBack->setScale(kBarBackScale);
        _barBack->setPosition(barPlace);
        _button->addChild(_barBack, kPartsZ);
        const engine::Vec2 middle = centreOf(_barBack);
        _bar->setDirection(engine::ui::LoadingBar::Direction::LEFT);
        _bar->setPosition(middle);
        // Added in drawing order: the fill, the reflection over it, and the count on top.
        _barBack->addChild(_bar);
        _barReflection->setOpacity(kReflectionOpacity);
        _barReflection->setPosition(middle);
        _barBack->addChild(_barReflection);
        _countLabel->setPosition(middle - engine::Vec2(0, kCountDrop));
        _barBack->addChild(_countLabel);
    } else {
        _barBack->setSpriteFrame(prefix + "Back.png");
        _barReflection->setSpriteFrame(prefix + "Reflect.png");
        _bar->loadTexture(barFrame, TextureResType::PLIST);
        _bar->setPercent(percent);
    }
    // Comes after the bar has been created, because setPulse does nothing without one.
    setPulse(full);
    _countLabel->setString(std::to_string(held) + "/" + std::to_string(needed));

    // The bar is shown only while there is a next item and a number of cards to reach. Otherwise
    // the full badge takes its place, showing the number of cards held.
    const bool upgradable = record && record->getNextItem() && needed > 0;
    _barBack->setVisible(upgradable);
    if (!_fullBadge) {
        if (!(_fullBadge = FullUpgradeBadge::create())) {
            return;
        }
        _fullBadge->updateItem(0);
        _fullBadge->setPosition(barPlace + engine::Vec2(1, 0));
        _button->addChild(_fullBadge, kPartsZ);
    }
    _fullBadge->setVisible(!upgradable);
    if (!upgradable) {
        _fullBadge->updateItem(held);
    }
}

void ArsenalItemCard::setPulse(bool full) {
    // Leaves when nothing changes, so that refilling a card that is already pulsing does not stack
    // a second endless action on the bar.
    if (!_bar || full == _pulsing) {
        return;
    }
    _pulsing = full;
    if (full) {
        // One round takes 2 s: one to grey and one back to white. The tag lets the action be
        // stopped later.
        auto* pulse = engine::RepeatForever::create(engine::Sequence::create(
            engine::TintTo::create(kArsenalItemCardPulseSeconds, engine::Color3B::GRAY),
            engine::TintTo::create(kArsenalItemCardPulseSeconds, engine::Color3B::WHITE)));
        pulse->setTag(kPulseTag);
        _bar->runAction(pulse);
    } else {
        _bar->stopActionByTag(kPulseTag);
        // Stopping the action can leave the bar half tinted, so its colour is set back.
        _bar->setColor(engine::Color3B::WHITE);
    }
}

// First restores the plain look, since the card may still carry the tint, hidden parts or locked
// sign of an earlier item, and then applies what the present state needs. An owned card needs only
// its position and level.
void ArsenalItemCard::applyLook(const RoosterShopItem& item) {
    _button->setColor(engine::Color3B::WHITE);
    _button->setBright(true);
    // The button stays enabled in all states, so a dim card still reports taps.
    _button->setEnabled(true);
    for (engine::Node* part :
         {static_cast<engine::Node*>(_picture), static_cast<engine::Node*>(_newBadge),
          static_cast<engine::Node*>(_levelLabel)}) {
        if (part) {
            part->setColor(engine::Color3B::WHITE);
        }
    }
    if (_countLabel) {
        _countLabel->setVisible(true);
    }
    if (_lockedSign) {
        _lockedSign->setVisible(false);
    }

    if (_lockState == LockState::Owned) {
        if (_rarityPair) {
            _rarityPair->setPosition(kOwnedPairPosition);
        }
        if (_levelLabel) {
            // The level comes from the player's own copy in the inventory, not from the item
            // passed in; without such a copy the label is blank.
            const RoosterShopItem* owned =
                InventorySystem::getInstance()->getUserItem(static_cast<int>(item.getId()));
            _levelLabel->setString(owned ? std::to_string(owned->getClassLevel()) : "");
        }
        return;
    }
    // Not owned, or too high a level: a dim card without progress.
    _button->setColor(engine::Color3B::GRAY);
    _button->setBright(false);
    if (_picture) {
        _picture->setColor(engine::Color3B::GRAY);
    }
    if (_newBadge) {
        _newBadge->setColor(engine::Color3B::GRAY);
    }
    // For these states updateCardProgress has returned early, so hiding the bar and the badge is
    // left to this place.
    if (_barBack) {
        _barBack->setVisible(false);
    }
    if (_fullBadge) {
        _fullBadge->setVisible(false);
    }
    if (_rarityPair) {
        _rarityPair->setPosition(kPairPosition);
    }
    if (_levelLabel) {
        _levelLabel->setString("");
    }
    if (_lockState == LockState::LevelLocked) {
        // The sign is made for the first locked item and kept; the reset above hides it for the
        // other states.
        if (!_lockedSign &&
            (_lockedSign = engine::Sprite::createWithSpriteFrameName(kLockedSignFrame))) {
            _lockedSign->setPosition(centreOf(_button) + kLockedSignOffset);
            _button->addChild(_lockedSign, kLockedSignZ);
        }
        if (_lockedSign) {
            _lockedSign->setVisible(true);
        }
    }
}

// ---- touches --------------------------------------------------------------------------------

void ArsenalItemCard::itemCallback(engine::Ref* sender, Widget::TouchEventType type) {
    // Reacts to a completed tap only, and to nothing while no callback is set.
    if (type != Widget::TouchEventType::ENDED || !_buyCallback) {
        return;
    }
    // A copy: the owner may reload the table, and so this card, from the callback.
    const BuyCallback callback = _buyCallback;
    callback(sender);
}

void ArsenalItemCard::onExit() {
    unscheduleAllCallbacks();
    Node::onExit();
}

}  // namespace Galdora
