/*
 * Draws one cell of a shop table, either as an item card or as a category button, and passes a
 * finished touch on to the buy selector. updateItem builds the card once, on first use, and later
 * fills rewrite the same child nodes, so the show methods must also undo what a previous item left
 * behind. They run in a fixed order: prices are written before the sale look changes them, and the
 * lock look comes last because it tints the icon made earlier in the same fill. updateCategory
 * hides the card and hands the drawing to the category button. Both modes share one timer key, and
 * a fill stops that timer before it may start it again.
 */
#include "game/shop/custom_shop_cell.h"

#include <cmath>
#include <string>

#include "engine/runtime/director.h"
#include "game/core/data/game_helpers.h"
#include "game/core/services/service_hooks.h"
#include "game/core/services/user_system.h"
#include "game/roosters/shop_item_base.h"
#include "game/roosters/shop_system.h"
#include "game/shop/chest_system.h"
#include "game/shop/piggy_bank_manager.h"
#include "game/shop/shop_parts.h"

namespace Galdora {

namespace {

using engine::Vec2;

const char* const kCustomShopCellCardFrame = "SHOP_Card.png";
const char* const kNewBadgeFrame = "SHOP_NewBadge.png";
const char* const kCustomShopCellSaleBadgeFrame = "SHOP_SaleBadge.png";
const char* const kCustomShopCellTimerBoxFrame = "SHARED_TimeContainer.png";
const char* const kCustomShopCellGoldIcon = "CA_Gold.png";
const char* const kCustomShopCellGemIcon = "CA_Gem.png";
const char* const kMoneyIcon = "CA_Money.png";
const char* const kCustomShopCellIconFolder = "item_icons/";
const char* const kFullPiggyPrefix = "full_";
const char* const kMissingIcon = "item_icons/No.pvr.ccz";
const char* const kNewKey = "NEW";
const char* const kFreeKey = "FREE_PRICE";
const char* const kCustomShopCellLevelText = "lvl";

// Scales the card together with its children. The offsets below that are added to the card's
// centre are in its unscaled space, so 30 there covers 30 * 0.68 = 20.4 in the cell.
constexpr float kCustomShopCellCardScale = 0.68f;
// Negative, so a pressed card shrinks a little instead of growing.
constexpr float kCustomShopCellPressedZoom = -0.05f;
// In the cell's space, unlike the offsets from the centre: it shifts the card's bottom left corner
// within its column.
const Vec2 kCardOrigin(10, -2);
constexpr float kCustomShopCellNameSize = 12;
const engine::Size kCustomShopCellNameBox(90, 40);
constexpr float kNameBelowCentre = 28;
constexpr float kCustomShopCellIconAboveCentre = 15;
constexpr float kCustomShopCellIconScale = 1.3f;
constexpr float kCustomShopCellPiggyLevelTextSize = 10;
constexpr float kCustomShopCellPiggyLevelSize = 16;
const Vec2 kCustomShopCellPiggyLevelTextOffset(23, -8);
const Vec2 kCustomShopCellPiggyLevelOffset(23, -21);
constexpr float kCustomShopCellLevelSize = 18;
constexpr float kCustomShopCellLevelTextSize = 10;
const Vec2 kLevelOffset(-60, 60);
const Vec2 kLevelTextOffset(-50, 45);
// Gold and real money share the left place and gems take the right one. A price in gems alone
// moves to the middle with kLoneGemGroupOffset.
const Vec2 kGoldGroupOffset(-30, -55);
const Vec2 kGemGroupOffset(30, -55);
const Vec2 kMoneyGroupOffset(-30, -55);
const Vec2 kLoneGemGroupOffset(0, -55);
constexpr float kCustomShopCellPriceIconScale = 0.8f;
constexpr float kPriceIconLeft = 10;
constexpr float kCustomShopCellPriceSize = 10;
constexpr float kFinalPriceSize = 11;
constexpr float kFinalPriceBelow = 5;
const Vec2 kNewBadgeOffset(-48, 28);
constexpr float kCustomShopCellNewSize = 9;
const Vec2 kSaleBadgeOffset(42, 52);
constexpr float kCustomShopCellSaleSize = 10;
constexpr float kCustomShopCellSaleRotation = 45;
const Vec2 kCustomShopCellSaleLabelOffset(7, 7);
constexpr float kSalePriceScale = 0.9f;
constexpr float kSalePriceRise = 5;
constexpr float kFreeSize = 12;
constexpr float kFreeBelowCentre = 55;
constexpr float kTimerBoxBelowTop = 10;
constexpr float kCustomShopCellTimerSize = 8;
const Vec2 kCustomShopCellTimerLabelPosition(57.67f, 8.35f);
constexpr float kCategoryY = -5;
// The part of the visible height the shop's own rows take.
constexpr float kShopRowsHeight = 220;
constexpr float kTopBarMargin = 10;

// The free item, paid by watching an advert.
constexpr int kFreeSubType = 40;
constexpr int kCustomShopCellPiggyBankSubType = 42;

const engine::Color3B kCustomShopCellLevelColor(250, 120, 8);
const engine::Color3B kCustomShopCellPiggyLevelColor(184, 20, 93);
const engine::Color3B kCustomShopCellTimerColor(40, 40, 40);
const engine::Color3B kFreeColor(0, 255, 0);

// Drops the fraction rather than rounding, so 99.9 becomes "99".
std::string wholeNumber(float value) {
    return std::to_string(static_cast<int64_t>(value));
}

// The picture of an item icon file, or the missing-icon picture.
engine::Sprite* iconSprite(const std::string& file) {
    // A picture that can't be loaded falls back to kMissingIcon. That can fail as well, so callers
    // must still check for null.
    engine::Sprite* sprite = engine::Sprite::create(file);
    return sprite ? sprite : engine::Sprite::create(kMissingIcon);
}

}  // namespace

CustomShopCell* CustomShopCell::create() {
    return engine::createRef(new CustomShopCell(),
                             [](CustomShopCell* cell) { return cell->init(); });
}

// No children are made here. The card waits for the first updateItem, so a cell that shows only
// categories never builds one.
bool CustomShopCell::init() {
    return engine::Node::init();
}

ShopItemBase* CustomShopCell::itemOfCard(engine::Ref* sender) {
    // The user data serves only as a mark that updateItem has filled this card. The pointer is not
    // followed, because the item it points to may belong to a catalogue that has since been
    // replaced; the lookup goes by the tag.
    const auto* card = dynamic_cast<TableButton*>(sender);
    if (!card || !card->getUserData()) {
        return nullptr;
    }
    // The card keeps the item's id: the catalogue is rebuilt by every base-info reply.
    return ShopSystem::getInstance()->getItemById(card->getTag());
}

void CustomShopCell::onExit() {
    // The scheduled callback holds this cell's pointer and has no use off screen. After this the
    // countdown waits for the next fill, which is what schedules it.
    unschedule(kTimerKey);
    engine::Node::onExit();
}

// --- Item card -------------------------------------------------------------------------------

bool CustomShopCell::makeCard() {
    // Built once and kept for the cell's life. When creation fails _card stays null, updateItem
    // gives up, and the next fill tries again.
    _card =
        TableButton::create(kCustomShopCellCardFrame,
                            [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
                                onButtonTouched(sender, type);
                            });
    if (!_card) {
        return false;
    }
    // With the anchor at the bottom left, updateItem can place the card by its column's left edge.
    _card->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    _card->setPressedActionEnabled(true);
    _card->setZoomScale(kCustomShopCellPressedZoom);
    addChild(_card);
    const Vec2 centre = centreOf(_card);
    // The groups must be stored under the PriceIndex values, since showPrices, showSale and the
    // getters find them by that index. The last argument is false for real money, whose text comes
    // ready made from the item, while gold and gems are plain digits.
    _prices[GoldPrice] = makePriceGroup(kCustomShopCellGoldIcon, centre + kGoldGroupOffset, true);
    _prices[GemPrice] = makePriceGroup(kCustomShopCellGemIcon, centre + kGemGroupOffset, true);
    _prices[MoneyPrice] = makePriceGroup(kMoneyIcon, centre + kMoneyGroupOffset, false);

    _levelLabel = ShopParts::addLabel(_card, "", kCustomShopCellLevelSize, centre + kLevelOffset,
                                      kCustomShopCellLevelColor, LabelStyle::FirstOutlineShadow);
    if (_levelLabel) {
        // Anchored at the left, so a level of two or three digits grows to the right and its start
        // stays in place.
        _levelLabel->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    }
    _levelTextLabel = ShopParts::addLabel(
        _card, kCustomShopCellLevelText, kCustomShopCellLevelTextSize, centre + kLevelTextOffset,
        kCustomShopCellLevelColor, LabelStyle::FirstOutlineShadow);

    _newBadge = ShopParts::addSprite(_card, kNewBadgeFrame, centre + kNewBadgeOffset);
    if (_newBadge) {
        ShopParts::addLabel(_newBadge, GameHelpers::getLocalString(kNewKey), kCustomShopCellNewSize,
                            centreOf(_newBadge), engine::Color3B::WHITE,
                            LabelStyle::FirstOutlineShadow);
    }
    _saleBadge =
        ShopParts::addSprite(_card, kCustomShopCellSaleBadgeFrame, centre + kSaleBadgeOffset);
    // The percentage label is a child of the badge, so hiding the badge on a full-price item hides
    // the label too.
    if (_saleBadge) {
        _saleLabel = ShopParts::addLabel(_saleBadge, "", kCustomShopCellSaleSize,
                                         centreOf(_saleBadge) + kCustomShopCellSaleLabelOffset,
                                         engine::Color3B::WHITE, LabelStyle::FirstOutlineShadow);
        if (_saleLabel) {
            _saleLabel->setRotation(kCustomShopCellSaleRotation);
        }
    }
    return true;
}

CustomShopCell::PriceGroup CustomShopCell::makePriceGroup(const char* iconFrame,
                                                          const Vec2& position, bool grouped) {
    // The icon and both labels hang on one node, so a price is shown, hidden or moved as a whole.
    // The node is always set, but the icon and the labels may be null and are checked wherever
    // they are used.
    PriceGroup group;
    group.node = engine::Node::create();
    group.node->setPosition(position);
    _card->addChild(group.node);
    group.icon = ShopParts::addSprite(group.node, iconFrame, Vec2(-kPriceIconLeft, 0));
    if (group.icon) {
        group.icon->setScale(kCustomShopCellPriceIconScale);
    }
    group.price = ShopParts::addLabel(group.node, "", kCustomShopCellPriceSize, Vec2(0, 0),
                                      engine::Color3B::WHITE, LabelStyle::FirstOutlineShadow);
    group.finalPrice =
        ShopParts::addLabel(group.node, "", kFinalPriceSize, Vec2(0, -kFinalPriceBelow),
                            engine::Color3B::WHITE, LabelStyle::FirstOutlineShadow);
    // Left anchors make both prices start at the group's origin, just right of the icon, whatever
    // their length.
    for (gdLabel* label : {group.price, group.finalPrice}) {
        if (label) {
            label->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
            label->setIsPointNumber(grouped);
        }
    }
    return group;
}

void CustomShopCell::updateItem(ShopItemBase* item, int column) {
    // Must come before anything is drawn: a timer left from an earlier fill would go on updating a
    // countdown that this item may not have. showPiggyTimer starts it again when needed.
    unschedule(kTimerKey);
    _category.remove();
    if (!item || (!_card && !makeCard())) {
        return;
    }
    // Column 2, for example, puts the card at x = 90 * 2 + 10 = 190 and y = -2.
    _card->setPosition(Vec2(kCardWidth * static_cast<float>(column), 0) + kCardOrigin);
    _card->setVisible(true);
    _card->setUserData(item);
    // itemOfCard turns this tag back into the item when the card is touched. A tag is an int, so
    // ids have to fit in one.
    _card->setTag(static_cast<int>(item->getId()));
    _card->setScale(kCustomShopCellCardScale);
    _card->loadTextureNormal(kCustomShopCellCardFrame, engine::ui::TextureResType::PLIST);

    // The label is created with the first name that isn't empty and reused from then on. An empty
    // name later clears its text rather than removing it.
    if (_nameLabel) {
        _nameLabel->setString(item->getName());
    } else if (!item->getName().empty()) {
        _nameLabel =
            gdLabel::create(item->getName(), kCustomShopCellNameSize, kCustomShopCellNameBox,
                            engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER,
                            LabelStyle::FirstOutlineShadow);
        if (_nameLabel) {
            _nameLabel->setPosition(centreOf(_card) - Vec2(0, kNameBelowCentre));
            _card->addChild(_nameLabel);
        }
    }
    showIcon(item);
    showLevel(item);
    showPrices(item);
    if (_newBadge) {
        _newBadge->setVisible(item->getIsNew());
    }
    showSale(item);
    showFreeLabel(item);
    showPiggyTimer(item);
    showLockLook(item);
}

void CustomShopCell::showIcon(ShopItemBase* item) {
    // The picture is made anew on each fill. The piggy bank's level labels are children of the old
    // picture and go away with it, so they can't linger on another item. The pointer is cleared
    // because the parent owns the node.
    if (_icon) {
        _icon->removeFromParent();
        _icon = nullptr;
    }
    const bool piggyBank = item->getSubType() == kCustomShopCellPiggyBankSubType;
    const bool fullPiggy = piggyBank && PiggyBankManager::getInstance()->isBreaking();
    // While the piggy bank is breaking the prefix picks another file: an icon "a.png" is loaded as
    // "item_icons/full_a.png", otherwise as "item_icons/a.png".
    _icon = iconSprite(std::string(kCustomShopCellIconFolder) +
                       (fullPiggy ? kFullPiggyPrefix : "") + item->getIcon());
    if (!_icon) {
        return;
    }
    _icon->setPosition(centreOf(_card) + Vec2(0, kCustomShopCellIconAboveCentre));
    _icon->setScale(kCustomShopCellIconScale);
    _card->addChild(_icon);
    if (piggyBank) {
        // These offsets count from the icon's centre and not the card's, and the labels also take
        // on the icon's scale of 1.3.
        const Vec2 centre = centreOf(_icon);
        ShopParts::addLabel(_icon, kCustomShopCellLevelText, kCustomShopCellPiggyLevelTextSize,
                            centre + kCustomShopCellPiggyLevelTextOffset,
                            kCustomShopCellPiggyLevelColor, LabelStyle::FirstOutlineShadow);
        ShopParts::addLabel(_icon, std::to_string(PiggyBankManager::getInstance()->getLevel()),
                            kCustomShopCellPiggyLevelSize, centre + kCustomShopCellPiggyLevelOffset,
                            kCustomShopCellPiggyLevelColor, LabelStyle::FirstOutlineShadow);
    }
}

void CustomShopCell::showLevel(ShopItemBase* item) {
    const bool gear = item->isOfType(ShopItemType::Weapon) || item->isOfType(ShopItemType::Armor);
    // Only weapons and armour show a level, and the advert item shows none even when it is one of
    // them. The text is written either way, so visibility alone decides what the player sees.
    const bool shown = gear && item->getSubType() != kFreeSubType;
    if (_levelLabel) {
        _levelLabel->setString(std::to_string(item->getMinLevel()));
        _levelLabel->setVisible(shown);
    }
    if (_levelTextLabel) {
        _levelTextLabel->setVisible(shown);
    }
}

void CustomShopCell::showPrices(ShopItemBase* item) {
    // These are the prices before any discount. showSale later adds the reduced ones, so it has to
    // run after this method.
    const float gold = item->getOriginalPrice(Currency::Gold);
    const float gem = item->getOriginalPrice(Currency::Gem);
    const float money = item->getOriginalPrice(Currency::RealMoney);
    const Vec2 centre = centreOf(_card);
    const auto show = [](const PriceGroup& group, bool visible, const std::string& text) {
        group.node->setVisible(visible);
        if (group.price) {
            group.price->setString(text);
        }
    };
    show(_prices[GoldPrice], gold > 0, wholeNumber(gold));
    show(_prices[GemPrice], gem > 0, wholeNumber(gem));
    // For real money this is the text of the price to pay. During a sale showSale moves it to the
    // final label and puts the original price here.
    show(_prices[MoneyPrice], money > 0, item->getRealPriceText());
    // An item for 50 gems and nothing else gets its group at offset (0, -55), while 50 gems beside
    // 1000 gold go to (30, -55). The position is set on both paths because the cell may have shown
    // the other case before.
    const bool loneGem = gem > 0 && !(gold > 0) && !(money > 0);
    _prices[GemPrice].node->setPosition(centre + (loneGem ? kLoneGemGroupOffset : kGemGroupOffset));
}

void CustomShopCell::showSale(ShopItemBase* item) {
    const bool onSale = item->getIsOnSale(Currency::Any);
    if (_saleBadge) {
        _saleBadge->setVisible(onSale);
    }
    if (onSale && _saleLabel) {
        _saleLabel->setString(std::to_string(item->getOffPercentage(Currency::Any)) + "%");
    }
    // Must keep the order of PriceIndex, because the same index picks both the currency and its
    // price group.
    const Currency currencies[] = {Currency::Gold, Currency::Gem, Currency::RealMoney};
    for (int index = GoldPrice; index <= MoneyPrice; ++index) {
        const PriceGroup& group = _prices[index];
        const Currency currency = currencies[index];
        if (!group.price || !group.finalPrice) {
            continue;
        }
        // The stroke of an earlier sale goes first. Otherwise a reused cell would show a full
        // price struck out, or gather one stroke per fill.
        group.price->removeChildByName(ShopParts::kStrokeName);
        // An item may be on sale in one currency only. The others are put back to white, full size
        // and the group's origin, which also undoes the look of the previous item.
        if (!onSale || !item->getIsOnSale(currency)) {
            group.price->setColor(engine::Color3B::WHITE);
            group.price->setScale(1);
            group.price->setPosition(Vec2(0, 0));
            group.finalPrice->setVisible(false);
            continue;
        }
        // The old price turns grey, shrinks to 0.9 and rises by 5. The final price sits 5 below
        // the origin, so the two lines end up 10 apart.
        group.price->setColor(engine::Color3B::GRAY);
        group.price->setScale(kSalePriceScale);
        group.price->setPosition(Vec2(0, kSalePriceRise));
        group.finalPrice->setVisible(true);
        if (currency == Currency::RealMoney) {
            group.price->setString(item->getOriginalRealPriceText());
            group.finalPrice->setString(item->getRealPriceText());
        } else {
            group.finalPrice->setString(wholeNumber(item->getFinalPrice(currency)));
        }
        // Comes after the text has been set, so the stroke is made for the old price now shown.
        ShopParts::strikeThrough(group.price);
    }
}

void CustomShopCell::showFreeLabel(ShopItemBase* item) {
    // This label has no field and is found by its name. Removing it before the check clears it for
    // ordinary items and prevents a second one when the free item is shown again.
    _card->removeChildByName(kFreeLabelName);
    if (item->getSubType() != kFreeSubType) {
        return;
    }
    if (gdLabel* label =
            gdLabel::createByKey(kFreeKey, kFreeSize, LabelStyle::FirstOutlineShadow)) {
        label->setName(kFreeLabelName);
        label->setColor(kFreeColor);
        label->setPosition(centreOf(_card) - Vec2(0, kFreeBelowCentre));
        _card->addChild(label);
    }
}

void CustomShopCell::showPiggyTimer(ShopItemBase* item) {
    const bool breaking = item->getSubType() == kCustomShopCellPiggyBankSubType &&
                          PiggyBankManager::getInstance()->isBreaking();
    // The label is a child of the box, so removing the box ends both and both pointers must be
    // cleared. oneSecondUpdate relies on this: a label that isn't null means the box is there too.
    if (!breaking) {
        if (_piggyTimerBox) {
            _piggyTimerBox->removeFromParent();
            _piggyTimerBox = nullptr;
            _piggyTimerLabel = nullptr;
        }
        return;
    }
    // A box left from an earlier fill is kept while the bank is still breaking; only its text
    // changes.
    if (!_piggyTimerBox) {
        const engine::Size size = _card->getContentSize();
        _piggyTimerBox =
            ShopParts::addSprite(_card, kCustomShopCellTimerBoxFrame,
                                 Vec2(size.width / 2, size.height - kTimerBoxBelowTop));
        if (_piggyTimerBox) {
            _piggyTimerLabel = ShopParts::addLabel(
                _piggyTimerBox, "", kCustomShopCellTimerSize, kCustomShopCellTimerLabelPosition,
                kCustomShopCellTimerColor, LabelStyle::FirstPlain);
        }
    }
    // Scheduling comes before the direct call. The call fills in the text at once instead of a
    // second later, and if the time has already run out it can take the timer down again.
    schedule([this](float dt) { oneSecondUpdate(dt); }, 1, kTimerKey);
    oneSecondUpdate(0);
}

void CustomShopCell::showLockLook(ShopItemBase* item) {
    const ShopItemLockState state = item->getLockState();
    // Three looks result. Too low a level or missing store details gives a dimmed card with grey
    // parts and a red level. An owned item gets the grey tint only and keeps its normal level
    // colour. Other states are shown in full colour.
    const bool disabledLook = state == ShopItemLockState::LevelTooLow ||
                              state == ShopItemLockState::WaitingForStoreDetails;
    const bool greyed = disabledLook || state == ShopItemLockState::Owned;
    const engine::Color3B tint = greyed ? engine::Color3B::GRAY : engine::Color3B::WHITE;
    // The card stays touchable: the popup it opens decides what can be bought.
    _card->setTouchEnabled(true);
    _card->setBright(!disabledLook);
    _card->setColor(tint);
    if (_icon) {
        _icon->setColor(tint);
    }
    // The tint is written even when it is white, since the previous item may have left these parts
    // grey. Price labels are left out because showSale has already set the colour of the old
    // price.
    for (const PriceGroup& group : _prices) {
        if (group.icon) {
            group.icon->setColor(tint);
        }
    }
    for (engine::Sprite* badge : {_newBadge, _saleBadge}) {
        if (badge) {
            badge->setColor(tint);
        }
    }
    const engine::Color3B levelColor =
        disabledLook ? engine::Color3B::RED : kCustomShopCellLevelColor;
    for (gdLabel* label : {_levelLabel, _levelTextLabel}) {
        if (label) {
            label->setColor(levelColor);
        }
    }
}

// --- Category button -------------------------------------------------------------------------

void CustomShopCell::updateCategory(int category, int column) {
    unschedule(kTimerKey);
    // The card is hidden and not removed, so a later updateItem can reuse it.
    if (_card) {
        _card->setVisible(false);
    }
    TableButton* button = _category.build(
        this, category, categoryDotShown(category),
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            onButtonTouched(sender, type);
        });
    if (!button) {
        return;
    }
    const float visibleHeight = engine::Director::getInstance()->getVisibleSize().height;
    // Half of the height left over by the rows, in whole units. With a visible height of 375 and a
    // top bar of 50, 155 / 2 gives 77, the drop is 77 - (50 - 10) = 37 and the button lands at y =
    // -5 - 37 = -42. Taller screens thus push it lower.
    const int half = static_cast<int>(std::trunc(visibleHeight - kShopRowsHeight)) / 2;
    const float barHeight = ServiceHooks::get().topBarBackgroundHeight();
    const float drop = std::trunc(static_cast<float>(half) - (barHeight - kTopBarMargin));
    button->setPosition(Vec2(kCategoryWidth * static_cast<float>(column) + 10, kCategoryY - drop));
    // Only a button with a countdown needs the timer.
    if (_category.getTimerLabel()) {
        schedule([this](float dt) { oneSecondUpdate(dt); }, 1, kTimerKey);
    }
}

bool CustomShopCell::categoryDotShown(int category) const {
    // The offers category has its own rule: the dot appears for an available offer, a running sale
    // or a breaking piggy bank. Other categories go by their new-items mark.
    if (category == kOffersCategory) {
        return ChestSystem::getInstance()->getOfferAvailable() ||
               ShopSystem::getInstance()->getMaxSaleTime() > 0 ||
               PiggyBankManager::getInstance()->isBreaking();
    }
    return ShopCategoryButton::newItemsMarkShown(category);
}

// --- Touches and timers ----------------------------------------------------------------------

void CustomShopCell::onButtonTouched(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    // Only a completed touch counts; presses, moves and cancelled touches are ignored, as are
    // touches before a selector is set.
    if (type == engine::ui::Widget::TouchEventType::ENDED && _buySelector) {
        // A copy: the receiver may fill this cell again.
        BuySelector selector = _buySelector;
        selector(sender);
    }
}

void CustomShopCell::oneSecondUpdate(float) {
    const int64_t now = UserSystem::getInstance()->getNowTime();
    // Called first and kept in a variable, so the category's countdown is updated whatever the
    // piggy bank's state is.
    const bool eggCountdown = _category.updateCountdown();
    if (_piggyTimerLabel) {
        const int64_t end = PiggyBankManager::getInstance()->getBreakEnd();
        // The end second itself counts as over: with an end of 1000, the label shows 1 second left
        // at 999 and the box is gone at 1000.
        if (end <= now) {
            _piggyTimerBox->removeFromParent();
            _piggyTimerBox = nullptr;
            _piggyTimerLabel = nullptr;
        } else {
            _piggyTimerLabel->setString(GameHelpers::GetTimeFormattedShort(end - now));
        }
    }
    // The timer is shared by both countdowns, so it stops only when neither has anything left to
    // show.
    if (!eggCountdown && !_piggyTimerLabel) {
        unschedule(kTimerKey);
    }
}

int CustomShopCell::priceIndex(Currency currency) {
    switch (currency) {
        case Currency::Gold:
            return GoldPrice;
        case Currency::Gem:
            return GemPrice;
        case Currency::RealMoney:
            return MoneyPrice;
        // Feathers and Currency::Any have no group on a card. The getters must test for -1 before
        // indexing _prices.
        default:
            return -1;
    }
}

engine::Node* CustomShopCell::getPriceGroup(Currency currency) const {
    // The nodes exist only after the first updateItem has built the card; until then the result is
    // null for the known currencies too.
    const int index = priceIndex(currency);
    return index < 0 ? nullptr : _prices[index].node;
}

gdLabel* CustomShopCell::getPriceLabel(Currency currency) const {
    const int index = priceIndex(currency);
    return index < 0 ? nullptr : _prices[index].price;
}

gdLabel* CustomShopCell::getFinalPriceLabel(Currency currency) const {
    const int index = priceIndex(currency);
    return index < 0 ? nullptr : _prices[index].finalPrice;
}

}  // namespace Galdora
