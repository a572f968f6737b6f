/*
 * Builds one item card as a tree of nodes under a background sprite and animates it when a chest
 * is opened. updateItem is the entry for an item: it empties the card, settles which item to show,
 * then branches into armour and weapon content (name, level, bar or badge, buy buttons) or
 * resource content (name and price). With _isChestCard set, reArrangeForChestOpening hides the
 * face, createChestOpeningAnim flies and flips the card, onCardFlipFinished fades the content in,
 * and skipChestAnim cuts that short. updateCategory instead hides the item face and shows a
 * category button. The part pointers are shared state: clearCard nulls them and the later steps
 * test them before use.
 */
#include "game/shop/shop_item_card.h"

#include <algorithm>
#include <limits>

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "game/core/data/game_helper.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/table_button.h"
#include "game/roosters/inventory_system.h"
#include "game/roosters/rooster_shop_item.h"
#include "game/roosters/shop_system.h"
#include "game/shop/chests/chest_opening_popup.h"
#include "game/shop/piggy_bank_manager.h"
#include "game/shop/shops/shop_items_scene_data.h"

namespace Galdora {

namespace {

// updateItem loads these before it builds anything, because a sprite made by frame name needs the
// frame's sheet to be in the cache already.
const char* const kShopItemCardSheets[] = {"Arsenal", "CommonAssets"};
// The stem to which getCardBackgroundName adds _WEAPON or _ARMOR, or nothing, and then .png.
const char* const kBackgroundKey = "SHOP_BACKGROUND";
// A bar prefix is completed with Back.png, Full.png, Not_Full.png or Reflect.png, so a further
// prefix needs the same four frames.
const char* const kChestBarPrefix = "CHEST_OPENING_Level_Bar_";
const char* const kArmorBarPrefix = "ARSENAL_Armor_Level_Bar_";
const char* const kWeaponBarPrefix = "ARSENAL_Weapon_Level_Bar_";
// The item sub type whose icon file gets the prefix "full_" while PiggyBankManager reports
// isBreaking().
constexpr int kShopItemCardPiggyBankSubType = 42;
constexpr float kShopItemCardIconScale = 0.7f;
constexpr float kShopItemCardNameSize = 8;
constexpr float kShopItemCardLevelSize = 12;
constexpr float kBarLabelSize = 8;
constexpr float kNewSize = 9;
constexpr float kPriceSize = 10;
constexpr float kPriceIconScale = 0.5f;
constexpr float kCountSize = 20;
constexpr float kRowAmountSize = 24;
constexpr float kRowIconScale = 1.1f;
constexpr float kRowNameSize = 14;
constexpr float kRowNameScale = 1.5f;
// The percent from which a bar takes its Full picture and, outside chests, blinks: 10 of 10 cards
// give 100 and pass, 9 of 10 give 90 and do not.
constexpr float kFullShare = 99.9f;
constexpr float kShopItemCardStartScale = 0.4f;
// The flip lasts 0.2 s of delay plus two halves of 0.2 s, 0.6 s in all, counted from the start of
// the flight.
constexpr float kFlipDelay = 0.2f;
constexpr float kFlipHalf = 0.2f;
// The vertical scale at the middle of the flip, when the horizontal scale is 0.
constexpr float kFlipHeight = 0.7f;
// Raises both control points of the flight's curve above its two ends.
constexpr float kBezierRise = 20;
constexpr float kFadeTime = 0.3f;
constexpr float kBarDrop = 17;
constexpr float kBlinkTime = 1;
constexpr int kBlinkTag = 11;
const engine::Color3B kGrey(128, 128, 128);
const char* const kGoldIcon = "CA_Gold.png";
// Negative, so a pressed button shrinks a little where a positive value would make it grow.
constexpr float kBuyPressedZoom = -0.05f;
constexpr float kBuyIconScale = 0.5f;
constexpr float kBuyPriceSize = 9;
constexpr float kBuyCountSize = 15;
constexpr float kAvailableSize = 10;
constexpr float kPurchaseAvailableSize = 7;
// Below the card's bottom edge: the buy buttons, then the cards left.
constexpr float kBuyButtonsBelow = 16;
// Used negated as y in the background's space, whose origin is its bottom-left corner: 44 puts the
// pair of cards left 44 units under the card, and 56 puts the label below it lower still.
constexpr float kAvailableBelow = 44;
constexpr float kPurchaseAvailableBelow = 56;

// Shows a node and raises its opacity from 0. Null is passed over, so callers hand in parts that
// may not have been built. The action carries kChestAnimationTag because skipChestAnim finds
// running fades by that tag; an untagged fade would go on after the skip.
void fadeIn(engine::Node* node) {
    if (!node) {
        return;
    }
    node->setVisible(true);
    node->setOpacity(0);
    auto* fade = engine::FadeIn::create(kFadeTime);
    fade->setTag(ShopItemCard::kChestAnimationTag);
    node->runAction(fade);
}

}  // namespace

ShopItemCard* ShopItemCard::create() {
    return engine::createRef(new ShopItemCard(), [](ShopItemCard* c) { return c->init(); });
}

// Names

std::string ShopItemCard::getItemRarityIconName(int rarity, bool disabled) {
    // Rarity 2 gives ARSENAL_Rarity2.png, or ARSENAL_Rarity2_Dis.png when disabled.
    return "ARSENAL_Rarity" + std::to_string(rarity) + (disabled ? "_Dis.png" : ".png");
}

// Works in two steps, first the suffix for the type and then the extension, so types other than
// weapon and armour share the plain background.
std::string ShopItemCard::getCardBackgroundName(ShopItemType type) {
    std::string name = kBackgroundKey;
    if (type == ShopItemType::Weapon) {
        name = GameHelpers::formatLocalized("%s_WEAPON", name);
    } else if (type == ShopItemType::Armor) {
        name = GameHelpers::formatLocalized("%s_ARMOR", name);
    }
    return GameHelpers::formatLocalized("%s.png", name);
}

// States 0 and 1 have pictures of their own and the rest share the disabled one. getCardLockState
// yields 0 or 3, so an item it locks lands in the default branch.
std::string ShopItemCard::getItemBackGroundName(int lockState) {
    switch (lockState) {
        case 0:
            return "ARSENAL_Card_Back.png";
        case 1:
            return "ARSENAL_Card_Back_Locked.png";
        default:
            return "ARSENAL_Card_Back_Dis.png";
    }
}

// The chest test comes first, so a chest card uses the chest bar whatever its type. Types without
// a bar get an empty prefix; the bar is built for armour and weapons only.
std::string ShopItemCard::getBarName(ShopItemType type) const {
    if (_isChestCard) {
        return kChestBarPrefix;
    }
    if (type == ShopItemType::Armor) {
        return kArmorBarPrefix;
    }
    return type == ShopItemType::Weapon ? kWeaponBarPrefix : "";
}

// Currencies outside the three get an empty name. That includes Currency::Any, which
// buildResourceContent picks for sub types other than 41 and 50.
std::string ShopItemCard::getCurrencyIcon(Currency currency) {
    const bool shown = currency == Currency::RealMoney || currency == Currency::Gem ||
                       currency == Currency::Gold;
    return shown ? GameHelper::getCurrencyIconName(currency) : std::string();
}

bool ShopItemCard::isArmorOrWeapon(ShopItemType type) {
    return type == ShopItemType::Weapon || type == ShopItemType::Armor;
}

// A negative id marks the item as locked: id -5 gives 3, id 5 gives 0. A null item counts as
// unlocked.
int ShopItemCard::getCardLockState(const ShopItemBase* item) {
    return item && item->getId() < 0 ? 3 : 0;
}

// The next step is read from the player's inventory entry, not from the shop item. Null therefore
// means either that there is no entry or that the entry has no next item; buildArmorWeaponContent
// tells the two apart by asking getUserHasItem first.
RoosterShopItem* ShopItemCard::getNextItem(const RoosterShopItem* item) {
    if (!item) {
        return nullptr;
    }
    const InventoryItemData* owned =
        InventorySystem::getInstance()->getInvetoryItemData(static_cast<int>(item->getId()));
    return owned ? owned->getNextItem() : nullptr;
}

// Building

void ShopItemCard::clearCard() {
    // Actions and timers go first, since their callbacks work on the parts that are about to be
    // removed.
    stopAllActions();
    unschedule(kTimerKey);
    unschedule(ShopCategoryButton::kTimerKey);
    // Must precede removeAllChildren: _category keeps its own pointers to nodes under this card
    // and has to let go of them while they still exist.
    _category.remove();
    removeAllChildren();
    // From here on the pointers refer to removed nodes or to the previous item. Later methods take
    // a non-null pointer for a live node, so a part newly added to the card has to be nulled here
    // as well. The item type, sub type and lock state keep their old values until updateItem sets
    // them.
    _item = nullptr;
    _sceneData = nullptr;
    _buyOne = BuyButton();
    _buyAll = BuyButton();
    _availablePair = nullptr;
    _purchaseAvailableLabel = nullptr;
    _soldMark = nullptr;
    _cardsToUpgrade = 0;
    _background = _itemBack = _icon = _saleBadge = _barBack = _barReflect = _currencyBack =
        _backCover = nullptr;
    _newLabel = _levelLabel = _barLabel = _countLabel = nullptr;
    _namePair = _pricePair = nullptr;
    _bar = nullptr;
    _badge = nullptr;
}

// Passes no scene data, so there is nothing to look an item up by and no buy buttons are built. A
// null item leaves the card empty.
void ShopItemCard::chestUpdateItem(ShopItemBase* item, int index) {
    updateItem(nullptr, index, item);
}

void ShopItemCard::updateItem(ShopItemsSceneData* data, int index, ShopItemBase* item) {
    for (const char* sheet : kShopItemCardSheets) {
        GameHelpers::addLocalizedSpriteFrames(sheet);
    }
    clearCard();
    _sceneData = data;
    // An item handed in wins over the scene data; the shop is asked by id only when none was
    // given.
    if (!item && data) {
        item = ShopSystem::getInstance()->getItemById(data->getItemId());
    }
    // Comes after clearCard, so a failed lookup leaves an empty card and not the previous item's
    // face.
    if (!item) {
        return;
    }
    _item = item;
    _itemType = item->getType();
    _itemSubType = item->getSubType();
    // A chest card is never drawn locked, whatever the item's id.
    _lockState = _isChestCard ? 0 : getCardLockState(item);

    _background = engine::Sprite::createWithSpriteFrameName(getCardBackgroundName(_itemType));
    // An empty sprite stands in for a picture that is not found, because all the parts below are
    // attached to _background and its size is read without a null test.
    if (!_background) {
        _background = engine::Sprite::create();
    }
    _background->setAnchorPoint(engine::Vec2(0, 0));
    // The column offset is put on the background, not on the card node: index 2 draws the face two
    // column widths to the right of the node's own position.
    _background->setPosition(kColumnWidth * static_cast<float>(index), 0);
    addChild(_background);
    const engine::Size size = _background->getContentSize();
    setContentSize(size);

    // Anchored at its top centre, the item back hangs from 92% of the card's height. The icon is
    // its child and stands on its bottom edge.
    _itemBack = engine::Sprite::createWithSpriteFrameName(getItemBackGroundName(_lockState));
    if (!_itemBack) {
        _itemBack = engine::Sprite::create();
    }
    _itemBack->setAnchorPoint(engine::Vec2(0.5f, 1));
    _itemBack->setPosition(size.width / 2, size.height * 0.92f);
    _background->addChild(_itemBack);
    const engine::Size back = _itemBack->getContentSize();
    if (_isChestCard) {
        // Made hidden, at a z-order above the icon (2 over 1). reArrangeForChestOpening shows it
        // so that the icon stays covered until the flip.
        _backCover = engine::Sprite::createWithSpriteFrameName(kBackCoverFrame);
        if (_backCover) {
            _backCover->setPosition(back.width / 2, back.height / 2);
            _backCover->setVisible(false);
            _itemBack->addChild(_backCover, 2);
        }
    }

    const bool full = _itemSubType == kShopItemCardPiggyBankSubType &&
                      PiggyBankManager::getInstance()->isBreaking();
    const std::string file = std::string(kIconFolder) + (full ? "full_" : "") + item->getIcon();
    _icon = engine::Sprite::create(file);
    // The second try uses a stock picture. If that fails too, the card goes on without an icon,
    // which is why later code tests _icon.
    if (!_icon) {
        _icon = engine::Sprite::create(kMissingIcon);
    }
    if (_icon) {
        _icon->setScale(kShopItemCardIconScale);
        _icon->setAnchorPoint(engine::Vec2(0.5f, 0));
        _icon->setPosition(back.width / 2, 0);
        _itemBack->addChild(_icon, 1);
    }

    _newLabel = gdLabel::createByKey(kNewKey, kNewSize, LabelStyle::FirstOutline);
    if (_newLabel) {
        _newLabel->setTextColor(engine::Color4B(engine::Color3B::RED, 255));
        _newLabel->setAnchorPoint(engine::Vec2(0, 1));
        _newLabel->setPosition(0, size.height);
        _newLabel->setVisible(item->getIsNew());
        _background->addChild(_newLabel, 3);
    }
    _saleBadge = engine::Sprite::createWithSpriteFrameName(kSaleBadgeFrame);
    if (_saleBadge) {
        _saleBadge->setAnchorPoint(engine::Vec2(1, 1));
        _saleBadge->setPosition(size.width, size.height);
        _saleBadge->setVisible(false);
        _background->addChild(_saleBadge, 3);
    }
    if (isArmorOrWeapon(_itemType)) {
        buildArmorWeaponContent();
        buildBuyButtons();
    } else {
        buildResourceContent();
    }
    // Runs after the content is built, since it greys the prices and buttons made just above.
    applyLockLook();
    if (!_isChestCard) {
        // Gold can change while the card is on show, so the price colours are checked again every
        // second. The direct call after it spares the first second with unchecked colours. Chest
        // cards have no buy prices and need no timer.
        schedule([this](float) { colourBuyPrices(); }, 1, kTimerKey);
        colourBuyPrices();
    }
}

// Gives 0 when there is no item and when the player has no inventory entry for it.
int ShopItemCard::ownedCards() const {
    const InventoryItemData* owned =
        _item ? InventorySystem::getInstance()->getInvetoryItemData(static_cast<int>(_item->getId()))
              : nullptr;
    return owned ? owned->getCards() : 0;
}

void ShopItemCard::buildArmorWeaponContent() {
    const engine::Size size = _background->getContentSize();
    // An item of another class does not stop the build: it goes on with rarity 0 and 0 cards to
    // upgrade, and counts as not owned.
    auto* item = dynamic_cast<RoosterShopItem*>(_item);
    const int rarity = item ? static_cast<int>(item->getRarity()) : 0;
    _namePair = IconLabelPair::create(getItemRarityIconName(rarity, _lockState != 0),
                                      _item->getName(), static_cast<int>(kShopItemCardNameSize),
                                      static_cast<int>(size.width - 8));
    if (_namePair) {
        _namePair->setPosition(4, size.height * 0.3f);
        _background->addChild(_namePair);
        if (engine::Sprite* icon = _namePair->getIcon()) {
            // An item the player has no entry for is shown at level 1.
            const InventoryItemData* owned = InventorySystem::getInstance()->getInvetoryItemData(
                static_cast<int>(_item->getId()));
            _levelLabel = gdLabel::create(std::to_string(owned ? owned->getLevel() : 1),
                                          kShopItemCardLevelSize, LabelStyle::FirstOutline);
            if (_levelLabel) {
                const engine::Size iconSize = icon->getContentSize();
                _levelLabel->setPosition(iconSize.width / 2, iconSize.height / 2);
                icon->addChild(_levelLabel);
            }
        }
    }
    _cardsToUpgrade = item ? item->getCardsToUpgrade() : 0;
    const bool owns = item && InventorySystem::getInstance()->getUserHasItem(
                                  static_cast<int>(item->getId()));
    // An owned item with no further upgrade gets a badge in place of the bar. Setting
    // _cardsToUpgrade to 0 is also the signal for later: updateLoadBar, onCardFlipFinished and
    // skipChestAnim read 0 as "badge, not bar". An item that is not owned keeps the bar.
    if (owns && (!getNextItem(item) || _cardsToUpgrade == 0)) {
        _cardsToUpgrade = 0;
        _badge = FullUpgradeBadge::create();
        if (_badge) {
            _badge->updateItem(ownedCards());
            _badge->setPosition(size.width / 2, size.height * 0.18f);
            _background->addChild(_badge);
        }
        return;
    }
    const std::string prefix = getBarName(_itemType);
    // The bar, its reflection and its label are children of this sprite, so hiding or fading in
    // the bar works through _barBack. Without the frame none of them is built.
    _barBack = engine::Sprite::createWithSpriteFrameName(prefix + "Back.png");
    if (!_barBack) {
        return;
    }
    _barBack->setPosition(size.width / 2, size.height * 0.18f);
    _background->addChild(_barBack);
    const engine::Size barSize = _barBack->getContentSize();
    const int owned = ownedCards();
    // With 5 cards of 20 the bar starts at 25 with the Not_Full picture; with 20 of 20 it starts
    // at 100 with the Full one.
    const float percent = barPercent(owned);
    _bar = engine::ui::LoadingBar::create(
        prefix + (percent >= kFullShare ? "Full.png" : "Not_Full.png"),
        engine::ui::TextureResType::PLIST, percent);
    if (_bar) {
        _bar->setDirection(engine::ui::LoadingBar::Direction::LEFT);
        _bar->setPosition(engine::Vec2(barSize.width / 2, barSize.height / 2));
        _barBack->addChild(_bar);
    }
    _barReflect = engine::Sprite::createWithSpriteFrameName(prefix + "Reflect.png");
    if (_barReflect) {
        _barReflect->setPosition(barSize.width / 2, barSize.height / 2);
        _barBack->addChild(_barReflect);
    }
    _barLabel = gdLabel::create(
        GameHelpers::formatLocalized("%d/%d", owned, _cardsToUpgrade), kBarLabelSize,
        LabelStyle::FirstOutline);
    if (_barLabel) {
        _barLabel->setPosition(barSize.width / 2, barSize.height / 2);
        _barBack->addChild(_barLabel, 2);
    }
    // In the shop a bar with enough cards for the upgrade pulses to grey and back, one second each
    // way, until the bar is removed. Chest cards are left out; their bar is filled by an action of
    // its own.
    if (!_isChestCard && percent >= kFullShare && _bar) {
        auto* blink = engine::RepeatForever::create(
            engine::Sequence::create({engine::TintTo::create(kBlinkTime, kGrey),
                                      engine::TintTo::create(kBlinkTime, engine::Color3B::WHITE)}));
        blink->setTag(kBlinkTag);
        _bar->runAction(blink);
    }
}

void ShopItemCard::buildResourceContent() {
    const engine::Size size = _background->getContentSize();
    // Moves the back up from the 92% set in updateItem to 97% of the card's height.
    if (_itemBack) {
        _itemBack->setPositionY(size.height * 0.97f);
    }
    _currencyBack = engine::Sprite::createWithSpriteFrameName(kCurrencyBackFrame);
    if (_currencyBack) {
        _currencyBack->setPosition(size.width / 2, size.height * 0.12f);
        _background->addChild(_currencyBack);
    }
    // The sub type decides the currency: 41 is priced in gems, 50 in gold, and the rest ask for
    // the price in Currency::Any and show no currency icon.
    const Currency currency = _itemSubType == 41   ? Currency::Gem
                              : _itemSubType == 50 ? Currency::Gold
                                                   : Currency::Any;
    const int price = static_cast<int>(_item->getOriginalPrice(currency));
    const std::string icon = getCurrencyIcon(currency);
    // On sale, the two-number form gets the final price first and the original one after it. A
    // chest card takes the plain form even during a sale, since reArrangeForChestOpening replaces
    // the number with the amount won.
    _pricePair =
        !_isChestCard && _item->getIsOnSale(currency)
            ? IconLabelPair::create(icon, static_cast<int>(_item->getFinalPrice(currency)), price,
                                    static_cast<int>(kPriceSize), 0)
            : IconLabelPair::create(icon, price, static_cast<int>(kPriceSize), 0);
    if (_pricePair) {
        _pricePair->setIconScale(kPriceIconScale);
        // The x given is the pair's left edge, so half its width is taken off to centre it: a card
        // 100 wide and a pair 30 wide give 50 - 15 = 35.
        _pricePair->setPosition(size.width / 2 - _pricePair->getSize().width / 2,
                                size.height * 0.12f);
        _background->addChild(_pricePair, 1);
    }
    _namePair =
        IconLabelPair::create("", _item->getName(), static_cast<int>(kShopItemCardNameSize), 0);
    if (_namePair) {
        _namePair->setPosition(size.width / 2 - _namePair->getSize().width / 2, size.height * 0.3f);
        _background->addChild(_namePair);
    }
}

// Card shop

void ShopItemCard::buildBuyButtons() {
    // Prices and stock come from the scene data, so a card filled without it, like a chest card,
    // gets no buttons.
    if (!_sceneData || _isChestCard || !_background) {
        return;
    }
    const engine::Size size = _background->getContentSize();
    // Clamped so that a negative stock counts as sold out and is not written on the labels.
    const int left = std::max(0, _sceneData->getNumberOfAvailableCards());
    // With 7 cards left the buttons read +1 and +7; with none left both read +0.
    addBuyButton(kBuyOneTag, _sceneData->getPriceForCurrentIndex(), left > 0 ? "+1" : "+0",
                 size.width * 0.25f);
    addBuyButton(kBuyAllTag, _sceneData->getBulkPrice(), GameHelpers::formatLocalized("+%d", left),
                 size.width * 0.75f);
    _availablePair =
        IconLabelPair::create(kAvailableFrame, GameHelpers::formatLocalized("x%d", left),
                              static_cast<int>(kAvailableSize), 0);
    if (_availablePair) {
        _availablePair->setPosition(size.width / 2 - _availablePair->getSize().width / 2,
                                    -kAvailableBelow);
        _background->addChild(_availablePair);
    }
    _purchaseAvailableLabel = gdLabel::createByKey(kPurchaseAvailableKey, kPurchaseAvailableSize,
                                                   LabelStyle::FirstOutline);
    if (_purchaseAvailableLabel) {
        _purchaseAvailableLabel->setPosition(size.width / 2, -kPurchaseAvailableBelow);
        _background->addChild(_purchaseAvailableLabel);
    }
    if (_itemBack) {
        _soldMark = engine::Sprite::createWithSpriteFrameName(kSoldFrame);
        if (_soldMark) {
            const engine::Size back = _itemBack->getContentSize();
            _soldMark->setPosition(back.width / 2, back.height / 2);
            // Built even when cards are left, and then kept hidden. Its z-order of 4 puts it over
            // the icon.
            _soldMark->setVisible(left == 0);
            _itemBack->addChild(_soldMark, 4);
        }
    }
    if (left == 0) {
        // Sold out: both buttons dimmed and deaf.
        for (BuyButton* buy : {&_buyOne, &_buyAll}) {
            if (buy->button) {
                buy->button->setBright(false);
                buy->button->setEnabled(false);
            }
        }
    }
}

// Fills one of the two BuyButton records. The amount is stored before the button is made, and if
// the button's picture is missing the price and count stay null, which colourBuyPrices and
// applyLockLook allow for.
void ShopItemCard::addBuyButton(int tag, int64_t price, const std::string& count, float x) {
    BuyButton& buy = tag == kBuyOneTag ? _buyOne : _buyAll;
    buy.amount = price;
    // _buyCallback is read at the moment of the touch, not when the button is built, so the owner
    // may set or change it after updateItem. Only the release counts; presses and moves are
    // ignored.
    buy.button = TableButton::create(
        kBuyButtonFrame, [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::ENDED && _buyCallback) {
                _buyCallback(sender);
            }
        });
    if (!buy.button) {
        return;
    }
    buy.button->setTag(tag);
    // The callback receives just the button: the tag tells it whether one or all cards are wanted,
    // and the user data which scene data they belong to. This is a plain pointer, so the scene
    // data has to outlive the button.
    buy.button->setUserData(_sceneData);
    buy.button->setPressedActionEnabled(true);
    buy.button->setZoomScale(kBuyPressedZoom);
    buy.button->setPosition(engine::Vec2(x, -kBuyButtonsBelow));
    _background->addChild(buy.button);
    const engine::Size size = buy.button->getContentSize();
    // The pair takes an int, so a price above its range is shown as the largest int: 3000000000
    // reads 2147483647. buy.amount keeps the full value for the comparison with the player's gold.
    const auto shown = static_cast<int>(std::min<int64_t>(price, std::numeric_limits<int>::max()));
    buy.price = IconLabelPair::create(kGoldIcon, shown, static_cast<int>(kBuyPriceSize), 0);
    if (buy.price) {
        buy.price->setIconScale(kBuyIconScale);
        buy.price->setPosition(size.width / 2 - buy.price->getSize().width / 2,
                               size.height * 0.75f);
        buy.button->addChild(buy.price);
    }
    buy.count = gdLabel::create(count, kBuyCountSize, LabelStyle::FirstOutline);
    if (buy.count) {
        buy.count->setPosition(size.width / 2, size.height * 0.3f);
        buy.button->addChild(buy.count);
    }
}

// Like the two getters below, gives null for an unknown tag as well as for a button that was not
// built.
engine::ui::Button* ShopItemCard::getBuyButton(int tag) const {
    return tag == kBuyOneTag ? _buyOne.button : tag == kBuyAllTag ? _buyAll.button : nullptr;
}

IconLabelPair* ShopItemCard::getBuyPricePair(int tag) const {
    return tag == kBuyOneTag ? _buyOne.price : tag == kBuyAllTag ? _buyAll.price : nullptr;
}

gdLabel* ShopItemCard::getBuyCountLabel(int tag) const {
    return tag == kBuyOneTag ? _buyOne.count : tag == kBuyAllTag ? _buyAll.count : nullptr;
}

// Greys the parts for state 3 only, the state getCardLockState gives; lock() does its greying
// whatever the state.
void ShopItemCard::applyLockLook() {
    if (_lockState != 3) {
        return;
    }
    if (_icon) {
        _icon->setColor(kGrey);
    }
    if (_newLabel) {
        _newLabel->setTextColor(engine::Color4B(kGrey, 255));
    }
    if (_saleBadge) {
        _saleBadge->setColor(kGrey);
    }
    // Resource cards have a price pair and no buy buttons, armour and weapon cards the reverse, so
    // each branch handles its own parts.
    if (!isArmorOrWeapon(_itemType)) {
        if (_pricePair) {
            _pricePair->setPairEnable(false);
        }
        return;
    }
    for (BuyButton* buy : {&_buyOne, &_buyAll}) {
        if (buy->button) {
            buy->button->setBright(false);
        }
        if (buy->price) {
            buy->price->setPairEnable(false);
        }
    }
}

// Each button is judged by its own amount. With 500 gold a price of 500 stays white and 501 turns
// red, so the single card may be white while the bulk price is red.
void ShopItemCard::colourBuyPrices() {
    const int gold = UserSystem::getInstance()->getCurrency(Currency::Gold);
    for (const BuyButton* buy : {&_buyOne, &_buyAll}) {
        if (buy->price) {
            buy->price->setMainLabelColor(gold < buy->amount ? engine::Color3B::RED
                                                             : engine::Color3B::WHITE);
        }
    }
}

// Chest opening

void ShopItemCard::reArrangeForChestOpening(bool reveal, int count) {
    // Called in two stages: with reveal true before the flight, to hide the face and set the
    // amount won, and with reveal false to turn the same card into its small form. The second
    // stage reads texts the first one left, so the order matters.
    if (!_background) {
        return;
    }
    // Opacity and not visibility, because an invisible node would take the whole face with it, the
    // icon and cover included.
    _background->setOpacity(0);
    for (engine::Node* node : {static_cast<engine::Node*>(_barBack),
                               static_cast<engine::Node*>(_namePair),
                               static_cast<engine::Node*>(_badge)}) {
        if (node) {
            node->setVisible(false);
        }
    }
    const bool resource = !isArmorOrWeapon(_itemType);
    const bool gem = _itemSubType == 41;
    if (reveal) {
        if (_backCover) {
            _backCover->setVisible(true);
        }
        if (resource) {
            if (_pricePair) {
                // The price pair is reused to hold the amount won. Sub types other than 41 are
                // treated as gold here. It stays hidden until onCardFlipFinished or skipChestAnim
                // shows it.
                _pricePair->updatePair(getCurrencyIcon(gem ? Currency::Gem : Currency::Gold),
                                       count, static_cast<int>(kPriceSize), 0);
                _pricePair->setVisible(false);
            }
            if (_currencyBack) {
                _currencyBack->setVisible(false);
            }
            if (_namePair) {
                _namePair->updatePair("",
                                      GameOptions::getInstance()->getLocalizedString(
                                          std::string(gem ? kGemRewardKey : kGoldRewardKey)),
                                      static_cast<int>(kShopItemCardNameSize), 0);
            }
        } else if (_itemBack) {
            // Lies above the back cover (z-order 3 over 2), so it starts at opacity 0; otherwise
            // the amount would be readable before the card has turned.
            _countLabel = gdLabel::create("x" + std::to_string(count), kCountSize,
                                          LabelStyle::FirstOutline);
            if (_countLabel) {
                const engine::Size back = _itemBack->getContentSize();
                _countLabel->setAnchorPoint(engine::Vec2(1, 1));
                _countLabel->setPosition(back.width, back.height);
                _countLabel->setOpacity(0);
                _itemBack->addChild(_countLabel, 3);
            }
        }
        return;
    }
    // The small form of the row of revealed cards.
    if (resource) {
        for (engine::Node* node : {static_cast<engine::Node*>(_currencyBack),
                                   static_cast<engine::Node*>(_pricePair)}) {
            if (node) {
                node->setVisible(false);
            }
        }
        if (_namePair) {
            // Takes the amount that the reveal stage wrote into the price pair and shows it,
            // larger, in the place of the name.
            const std::string amount = _pricePair && _pricePair->getMainLabel()
                                           ? _pricePair->getMainLabel()->getString()
                                           : std::string();
            _namePair->updatePair("", amount, static_cast<int>(kRowAmountSize), 0);
            _namePair->setVisible(true);
        }
        if (_icon) {
            _icon->setScale(kRowIconScale);
        }
        return;
    }
    // _countLabel exists only after the reveal stage. Its text, such as x5, moves into the name
    // pair and the label itself is hidden; without it the name pair stays hidden as set above.
    if (_namePair && _countLabel) {
        _namePair->updatePair("", _countLabel->getString(), static_cast<int>(kRowNameSize), 0);
        _namePair->setScale(kRowNameScale);
        _namePair->setVisible(true);
        _countLabel->setVisible(false);
    }
    if (_levelLabel) {
        _levelLabel->setVisible(false);
    }
    if (_icon) {
        // Added to the present scale: 0.7 from updateItem becomes 1.0. The "new" label below is
        // doubled in the same relative way, so this stage is meant to run once per filled card.
        _icon->setScale(_icon->getScale() + 0.3f);
    }
    if (_newLabel) {
        _newLabel->setScale(_newLabel->getScale() * 2);
    }
}

void ShopItemCard::createChestOpeningAnim(const engine::Vec2& from, const engine::Vec2& to,
                                          int finalCount, float barFillTime) {
    // Kept for onCardFlipFinished, which runs only when the flight is over and starts the bar's
    // fill with them.
    _finalCount = finalCount;
    _barFillTime = barFillTime;
    setScale(kShopItemCardStartScale);
    // Both control points lie 20 above the ends, so the card arcs: from (0, 0) to (100, 50) it is
    // drawn towards (0, 20) and (100, 70) on its way.
    const engine::BezierConfig path{from + engine::Vec2(0, kBezierRise),
                                    to + engine::Vec2(0, kBezierRise), to};
    // The callbacks hold a reference, so the card lives as long as the action does. Stopping the
    // action, as clearCard and skipChestAnim do, gives the reference up.
    engine::RefPtr<ShopItemCard> self(this);
    // The card narrows to zero width, the cover is taken off while nothing of it can be seen, and
    // then it widens to full scale with the face showing.
    auto* flip = engine::Sequence::create(
        {engine::DelayTime::create(kFlipDelay), engine::ScaleTo::create(kFlipHalf, 0, kFlipHeight),
         engine::CallFunc::create([self] {
             if (self->_backCover) {
                 self->_backCover->setVisible(false);
             }
         }),
         engine::ScaleTo::create(kFlipHalf, 1)});
    // The spawn ends with the longer of flight and flip, so onCardFlipFinished comes after both.
    auto* action = engine::Sequence::create(
        {engine::Spawn::create({engine::BezierTo::create(kFlightTime, path), flip}),
         engine::CallFunc::create([self] { self->onCardFlipFinished(); })});
    // Tagging the outer action lets skipChestAnim stop flight, flip and the final callback in one
    // go.
    action->setTag(kChestAnimationTag);
    runAction(action);
}

void ShopItemCard::onCardFlipFinished() {
    fadeIn(_namePair);
    if (_backCover) {
        _backCover->setVisible(false);
    }
    if (!isArmorOrWeapon(_itemType)) {
        fadeIn(_currencyBack);
        fadeIn(_pricePair);
    } else {
        // _cardsToUpgrade above 0 means a bar was built, 0 means the badge. Whichever does not
        // exist is null and is passed over by fadeIn.
        if (_cardsToUpgrade > 0 && _barBack) {
            fadeIn(_barBack);
            _barBack->setPositionY(_barBack->getPositionY() - kBarDrop);
        } else {
            fadeIn(_badge);
        }
        fadeIn(_countLabel);
        // The bar was built with the cards owned at that time and now runs to the final count. The
        // target is capped: with 20 cards needed, a count of 30 would give 150 and is cut to 100.
        // A fill time of 0 leaves the bar alone.
        if (_barFillTime > 0 && _bar && _cardsToUpgrade > 0) {
            auto* fill = engine::ProgressTo::create(
                _barFillTime, std::min(100.0f, barPercent(_finalCount)));
            fill->setTag(kChestAnimationTag);
            _bar->runAction(fill);
        }
    }
    // The popup's state is changed only for a card that has an owner.
    if (_owner) {
        ChestOpeningPopup::setOpeningState(ChestOpeningPopup::BarFilling);
    }
}

// The divisor is at least 1, so a card with nothing to upgrade does not divide by zero. The result
// is not capped: 30 cards of 20 give 150.
float ShopItemCard::barPercent(int count) const {
    return static_cast<float>(count) * 100.0f / static_cast<float>(std::max(1, _cardsToUpgrade));
}

void ShopItemCard::setBarPicture(float percent) {
    if (_bar) {
        _bar->loadTexture(getBarName(_itemType) + (percent >= kFullShare ? "Full.png"
                                                                         : "Not_Full.png"),
                          engine::ui::TextureResType::PLIST);
    }
}

// Follows a changing count. The text is always renewed, but bar and picture only when immediate is
// set, so a running fill action is not disturbed by jumps. A fully upgraded card has no bar and
// passes the count to its badge.
void ShopItemCard::updateLoadBar(int count, bool immediate) {
    if (!isArmorOrWeapon(_itemType)) {
        return;
    }
    if (_cardsToUpgrade <= 0) {
        if (_badge) {
            _badge->updateItem(count);
        }
        return;
    }
    if (immediate && _bar) {
        const float percent = barPercent(count);
        _bar->setPercent(percent);
        setBarPicture(percent);
    }
    if (_barLabel) {
        _barLabel->setString(GameHelpers::formatLocalized("%d/%d", count, _cardsToUpgrade));
    }
}

void ShopItemCard::skipChestAnim() {
    if (_owner) {
        ChestOpeningPopup::setOpeningState(ChestOpeningPopup::WaitingForTouch);
    }
    if (_backCover) {
        _backCover->setVisible(false);
    }
    // These are the nodes that the opening puts tagged actions on: the flight on the card itself,
    // the fill on the bar, the fades on the rest. The card's position and scale and the bar's fill
    // stay where the stopped actions left them.
    for (engine::Node* node :
         {static_cast<engine::Node*>(_bar), static_cast<engine::Node*>(_barBack),
          static_cast<engine::Node*>(_countLabel), static_cast<engine::Node*>(_currencyBack),
          static_cast<engine::Node*>(_pricePair), static_cast<engine::Node*>(_namePair),
          static_cast<engine::Node*>(_badge), static_cast<engine::Node*>(this)}) {
        if (node) {
            // stopActionByTag stops one action per call, so the loop goes on until no tagged one
            // is left on the node.
            while (node->getActionByTag(kChestAnimationTag)) {
                node->stopActionByTag(kChestAnimationTag);
            }
        }
    }
    // What the end of the flip would have shown.
    for (engine::Node* node :
         {static_cast<engine::Node*>(_countLabel), static_cast<engine::Node*>(_namePair)}) {
        if (node) {
            // Both settings are needed: the node may still be hidden if the flip had not ended, or
            // half transparent if its fade was cut off.
            node->setVisible(true);
            node->setOpacity(255);
        }
    }
    if (isArmorOrWeapon(_itemType)) {
        // The same choice between bar and badge as in onCardFlipFinished, so a skipped card and
        // one that was left to finish show the same kind of progress.
        engine::Node* progress = _cardsToUpgrade > 0 ? static_cast<engine::Node*>(_barBack)
                                                     : static_cast<engine::Node*>(_badge);
        if (progress) {
            progress->setVisible(true);
            progress->setOpacity(255);
        }
    } else {
        for (engine::Node* node : {static_cast<engine::Node*>(_currencyBack),
                                   static_cast<engine::Node*>(_pricePair)}) {
            if (node) {
                node->setVisible(true);
                node->setOpacity(255);
            }
        }
    }
}

void ShopItemCard::setCardAnchorOnTopCenter() {
    // Position 0 also drops the column offset given by updateItem: the face now hangs, centred,
    // below the card node's own origin.
    if (_background) {
        _background->setAnchorPoint(engine::Vec2(0.5f, 1));
        _background->setPosition(0, 0);
    }
}

void ShopItemCard::setNewBadgeVisible(bool visible) {
    if (_newLabel) {
        _newLabel->setVisible(visible);
    }
}

// Lock looks and the category button

void ShopItemCard::lock(int lockState) {
    // The state is kept until the next updateItem, which works it out again from the item. The
    // item back keeps the picture it was built with; only colours change here.
    _lockState = lockState;
    for (engine::Node* node : {static_cast<engine::Node*>(_background),
                               static_cast<engine::Node*>(_icon),
                               static_cast<engine::Node*>(_saleBadge)}) {
        if (node) {
            node->setColor(kGrey);
        }
    }
    if (_pricePair) {
        _pricePair->setPairEnable(false);
    }
    if (_newLabel) {
        _newLabel->setTextColor(engine::Color4B(kGrey, 255));
    }
}

void ShopItemCard::unlock() {
    removeChildByTag(kLockTag);
}

void ShopItemCard::updateCategory(int category, int index) {
    // The previous button's countdown must not tick on while its button is being replaced; a new
    // one is scheduled below if the new category needs it.
    unschedule(ShopCategoryButton::kTimerKey);
    // Hidden, not removed: the item and its buy buttons, which hang under the background, are
    // still there but no longer drawn.
    if (_background) {
        _background->setVisible(false);
    }
    const bool offers = category == ShopCategoryButton::kOffersCategory;
    // For the offers category a running sale decides two things: the mark on the button and,
    // below, whether the button can be pressed at all.
    const bool saleRuns = ShopSystem::getInstance()->getMaxSaleTime() > 0;
    TableButton* button = _category.build(
        this, category, offers ? saleRuns : ShopCategoryButton::newItemsMarkShown(category),
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::ENDED && _buyCallback) {
                // A copy: the receiver may fill this card again.
                BuyCallback callback = _buyCallback;
                callback(sender);
            }
        });
    if (!button) {
        return;
    }
    // The same column offset as an item's background gets, so category buttons and item cards line
    // up in one row.
    button->setPosition(kColumnWidth * static_cast<float>(index), 0);
    if (offers && !saleRuns) {
        button->setEnabled(false);
    }
    // A timer label exists only while the button carries a countdown, so the other categories
    // schedule nothing.
    if (_category.getTimerLabel()) {
        schedule([this](float dt) { oneSecondUpdate(dt); }, 1, ShopCategoryButton::kTimerKey);
    }
}

void ShopItemCard::oneSecondUpdate(float) {
    // False means that the countdown has ended, so the timer stops itself and does not tick for a
    // finished countdown.
    if (!_category.updateCountdown()) {
        unschedule(ShopCategoryButton::kTimerKey);
    }
}

void ShopItemCard::onExit() {
    // Both timers capture this card, so they end when it leaves the scene. updateItem and
    // updateCategory are what schedule them again.
    unscheduleAllCallbacks();
    engine::Node::onExit();
}

}  // namespace Galdora
