/*
 * Builds the popup that offers one shop item and carries out its purchase. init lays out the panel
 * from the item and the mode; later steps keep only the item's id and look it up through getItem.
 * A touched button goes through the lock state and balance checks of buttonCallback, which hands
 * real money to PurchaseManager and the rest to one of two server requests. A successful reply
 * settles the wallet, reports the purchase and closes the popup. Buttons and price labels are kept
 * in two lists with matching indexes, which the recolouring in each frame depends on.
 */
#include "game/shop/confirm_purchase_popup.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>

#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/runtime/director.h"
#include "engine/scene/scale9_sprite.h"
#include "engine/scene/sprite.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/game_helper.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/outside_number.h"
#include "game/core/screens/request_hooks.h"
#include "game/core/services/sound_manager.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/popup_parts.h"
#include "game/roosters/armor_shop_item.h"
#include "game/roosters/drawing/rooster_skeleton.h"
#include "game/roosters/rooster_data.h"
#include "game/roosters/rooster_system.h"
#include "game/roosters/shop_system.h"
#include "game/roosters/weapon_shop_item.h"
#include "game/shop/piggy_bank_manager.h"
#include "game/shop/please_buy_popup.h"
#include "game/shop/purchase_manager.h"
#include "game/shop/shop_parts.h"

namespace Galdora {

namespace {

using engine::Vec2;

const char* const kConfirmPurchasePanelFrame = "9Slice2.png";
const char* const kConfirmPurchaseIconFolder = "item_icons/";
const char* const kRaceUnavailableFrame = "CPS_RaceUnavailable.png";
const char* const kRaceUnavailableKey = "SHOP_RACE_UNAVAILABLE";
const char* const kConfirmPurchaseFieldFrame = "CPS_Field.png";
const char* const kStatsFieldFrame = "CA_StatsField.png";
const char* const kConfirmPurchaseGemFrame = "CA_Gem.png";
const char* const kMoneyButtonFrame = "BUTTON_LongGreen.png";
const char* const kButtonFrame = "BUTTON_N1.png";
const char* const kSaleBadgeFrame = "SHOP_SaleBadge.png";
const char* const kConfirmPurchaseRingBackFrame = "SHOP_RingBack.png";
const char* const kConfirmPurchaseRingFrontFrame = "SHOP_RingFront.png";
const char* const kSelectRingFrame = "HUD_Profile_Ind_FX.png";
const char* const kConfirmPurchaseLevelText = "lvl";
const char* const kConfirmPurchaseBoughtKey = "ITEM_BOUGHT";
const char* const kConfirmPurchaseBoughtSound = "UI/Buy_item_button";
const char* const kGoldSound = "UI/gold_catch";
const char* const kGemSound = "UI/gem_catch";
const char* const kInvalidItemKey = "NETWORK_ERROR_INVALID_ITEM";
const char* const kOwnedKey = "NETWORK_ERROR_ITEM_ALREADY_EXISTS";
const char* const kMinLevelKey = "LOCK_MINLEVEL";
const char* const kNoCreditKey = "NETWORK_ERROR_INSUFFICIENT_CREDIT";

const engine::Color4B kConfirmPurchaseBackdrop(0, 0, 0, 100);
constexpr float kPanelBelowCentre = 21.5f;
const Vec2 kFeatherModeShift(-60, -6.71f);
const Vec2 kConfirmPurchaseCloseInset(11, 10.5f);

// Offsets from the panel's centre, added by at(). The wide layout has two columns, the picture 80
// to the right and the texts 80 to the left; the narrow one has a single column around x = 0.
const Vec2 kPresentation(80, 0);
const Vec2 kNarrowPresentation(0, 15.5f);
const Vec2 kPiggyLevelTextOffset(23, -5);
const Vec2 kPiggyLevelOffset(23, -18);
constexpr float kPiggyLevelTextSize = 10;
constexpr float kPiggyLevelSize = 16;
const engine::Color3B kPiggyLevelColor(184, 20, 93);
constexpr float kRaceTextSize = 14;
const engine::Size kRaceTextBox(100, 100);
const engine::Color3B kRaceTextColor(143, 35, 4);
constexpr float kRaceTextRotation = 6;
constexpr float kRoosterBelow = 50;
constexpr float kRoosterScale = 0.8f;

const Vec2 kTitle(-80, 70);
const Vec2 kNarrowTitle(0, 70);
constexpr float kConfirmPurchaseTitleSize = 16;
const engine::Size kTitleBox(150, 100);

const Vec2 kDescription(-80, 40);
const Vec2 kNarrowDescription(0, 15.5f);
// Rows run downwards from the start: a weapon's three rows in the wide layout lie at 40, 25 and 10
// above the centre, clear of the stat fields, whose centres lie at -15 and -35.
constexpr float kConfirmPurchaseRowStep = 15;
constexpr float kConfirmPurchaseRowTextSize = 9;
constexpr float kRowTextInset = 55;
constexpr float kRowBoxWidth = 100;
// Drop from the description start for items without rows: 40 - 50 = -10 in the wide layout, 15.5 -
// 50 = -34.5 in the narrow one.
constexpr float kLowerBlock = 50;
constexpr float kConfirmPurchaseDescriptionSize = 10;
const engine::Size kDescriptionBox(100, 100);

const Vec2 kStats(-80, -25);
constexpr float kStatIconLeft = 13;
constexpr float kStatSize = 9;

const Vec2 kButtons(-80, -65);
const Vec2 kNarrowButtons(0, -65);
constexpr float kButtonStep = 70;
constexpr float kConfirmPurchasePressedZoom = -0.05f;
constexpr float kMoneyIconInset = 5;
constexpr float kIconInset = 15;
constexpr float kConfirmPurchaseIconScale = 0.8f;
constexpr float kConfirmPurchaseFeatherIconScale = 0.54f;
constexpr float kConfirmPurchasePriceSize = 10;
constexpr float kPriceRight = 10;
constexpr float kFullPriceSize = 9;
constexpr float kFullPriceBelow = 7;
const engine::Color3B kFullPriceColor(50, 50, 50);

constexpr float kSaleSize = 11;
constexpr float kSaleRotation = 45;
const Vec2 kSaleLabelOffset(5, 5);

const Vec2 kRaceBadge(82, 80);
const Vec2 kNarrowRaceBadge(57.48f, 26.51f);
constexpr float kRingTurnSeconds = 0.2f;
constexpr float kRingTurnDegrees = 90;

// The sub type that sets the piggy bank apart: its picture gets level labels, and as a package it
// shows gems against the level cap instead of a description.
constexpr int kConfirmPurchasePiggyBankSubType = 42;

// One stat field. The offset counts from kStats, so HP lands at (-80 - 25, -25 + 10) = (-105, -15)
// from the panel's centre, and the four entries form a two by two grid.
struct StatIcon {
    RoosterStat stat;
    const char* frame;
    Vec2 offset;
};
const StatIcon kStatIcons[] = {
    {RoosterStat::HP, "CA_HpIcon.png", Vec2(-25, 10)},
    {RoosterStat::Strength, "CA_StrengthIcon.png", Vec2(-25, -10)},
    {RoosterStat::Agility, "CA_AgilityIcon.png", Vec2(25, 10)},
    {RoosterStat::Charisma, "CA_CharismaIcon.png", Vec2(25, -10)},
};

// Feathers take their own path: a smaller icon, no level requirement, a balance check in
// sendFeatherBuy and a separate request.
bool isFeather(Currency currency) {
    return currency == Currency::GoldFeather || currency == Currency::SilverFeather ||
           currency == Currency::BronzeFeather;
}

// The currencies of a mode's buttons, in order.
std::vector<Currency> modeCurrencies(int mode) {
    // These are candidates only, since addBuyButtons drops the ones without a price. The order is
    // the order on screen from left to right. An unknown mode yields an empty list and so a popup
    // without buy buttons.
    switch (mode) {
        case ConfirmPurchasePopup::AllCurrencies:
            return {Currency::RealMoney, Currency::Gem, Currency::Gold};
        case ConfirmPurchasePopup::GoldOnly:
            return {Currency::Gold};
        case ConfirmPurchasePopup::GemOnly:
            return {Currency::Gem};
        case ConfirmPurchasePopup::GoldFeatherOnly:
            return {Currency::GoldFeather};
        case ConfirmPurchasePopup::SilverFeatherOnly:
            return {Currency::SilverFeather};
        case ConfirmPurchasePopup::BronzeFeatherOnly:
            return {Currency::BronzeFeather};
        default:
            return {};
    }
}

// Gives the price as an int, both for the button's text and for the amount of a feather request,
// so that the two come from the same conversion.
int wholePrice(const ShopItemBase* item, Currency currency) {
    return OutsideNumber::clampDouble<int>(item->getFinalPrice(currency));
}

gdLabel* addBoxedLabel(engine::Node* parent, const std::string& text, float size,
                       const engine::Size& box, engine::TextHAlignment alignment,
                       const Vec2& position) {
    gdLabel* label = gdLabel::create(text, size, box, alignment, engine::TextVAlignment::CENTER,
                                     LabelStyle::FirstOutlineShadow);
    if (label) {
        label->setPosition(position);
        parent->addChild(label);
    }
    return label;
}

}  // namespace

ConfirmPurchasePopup::ConfirmPurchasePopup() = default;
ConfirmPurchasePopup::~ConfirmPurchasePopup() = default;

ConfirmPurchasePopup* ConfirmPurchasePopup::create(ShopItemBase* item, int mode) {
    return engine::createRef(new ConfirmPurchasePopup(),
                             [&](ConfirmPurchasePopup* popup) { return popup->init(item, mode); });
}

// The order of steps matters: _narrow has to be set before the panel is sized, and the panel's
// centre has to be taken before the add methods run, since they place things through at(). A null
// item, a missing panel or a missing close button makes it fail; a picture or label that cannot be
// made is just left out.
bool ConfirmPurchasePopup::init(ShopItemBase* item, int mode) {
    if (!item || !initWithColor(kConfirmPurchaseBackdrop)) {
        return false;
    }
    setOpenAnimation(true);
    setCloseAnimation(true);
    PopupParts::loadSheets({"SharedPopup", "ConfirmPurchaseScene", "CommonAssets", "Buttons"});
    _itemId = item->getId();
    _mode = mode;
    const bool consumableOrPackage =
        item->isOfType(ShopItemType::Consumable) || item->isOfType(ShopItemType::Package);
    // Tests a range, so it relies on the numeric order of the modes, with AllCurrencies lowest and
    // GemOnly highest. A consumable in GemOnly is narrow; the same consumable in GoldFeatherOnly,
    // or a weapon in GemOnly, keeps the full width.
    _narrow = consumableOrPackage && mode >= AllCurrencies && mode <= GemOnly;

    auto* panel = engine::Scale9Sprite::createWithSpriteFrameName(kConfirmPurchasePanelFrame);
    if (!panel) {
        return false;
    }
    if (_narrow) {
        const engine::Size size = panel->getContentSize();
        panel->setContentSize(engine::Size(size.width / 2, size.height));
    }
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    auto* holder = engine::Node::create();
    Vec2 place = director->getVisibleOrigin() +
                 Vec2(visible.width / 2, visible.height / 2 - kPanelBelowCentre);
    if (mode >= GoldFeatherOnly && mode <= BronzeFeatherOnly) {
        place += kFeatherModeShift;
    }
    holder->setPosition(place);
    addChild(holder);
    holder->addChild(panel);
    _panel = panel;
    // Taken after the narrow resize: a 300 wide frame cut to 150 has its centre at 75, and an
    // earlier reading of 150 would push everything to the right edge.
    _panelCentre = centreOf(panel);
    setContentNode(panel);

    engine::ui::Button* close =
        PopupParts::createCloseButton(PopupParts::onTouchEnded([this] { popThis(); }));
    if (!close) {
        return false;
    }
    const engine::Size size = panel->getContentSize();
    close->setPosition(Vec2(size.width, size.height) - kConfirmPurchaseCloseInset);
    panel->addChild(close);

    addPresentation(item);
    addTitle(item);
    addDescription(item);
    addStats(item);
    addBuyButtons(item);
    addSaleBadge(item);
    addRaceBadge(item);
    scheduleUpdate();
    return true;
}

// Searches by id each time, so no pointer to the item is held while the popup is open. The result
// can be null; colourPrices and buttonCallback then do nothing.
ShopItemBase* ConfirmPurchasePopup::getItem() const {
    return ShopSystem::getInstance()->getItemById(static_cast<int>(_itemId));
}

Vec2 ConfirmPurchasePopup::at(const Vec2& offset) const {
    return _panelCentre + offset;
}

// Relies on addBuyButtons storing the currency as the button's tag. Null means that there is no
// such button, for example because the mode does not offer the currency or the item has no price
// in it.
engine::ui::Button* ConfirmPurchasePopup::getBuyButton(Currency currency) const {
    for (engine::ui::Button* button : _buttons) {
        if (button->getTag() == static_cast<int>(currency)) {
            return button;
        }
    }
    return nullptr;
}

// --- Building --------------------------------------------------------------------------------

void ConfirmPurchasePopup::addPresentation(ShopItemBase* item) {
    const Vec2 point = at(_narrow ? kNarrowPresentation : kPresentation);
    if (item->isOfType(ShopItemType::Consumable) || item->isOfType(ShopItemType::Package)) {
        engine::Sprite* picture =
            engine::Sprite::create(kConfirmPurchaseIconFolder + item->getIcon());
        if (!picture) {
            return;
        }
        picture->setPosition(point);
        _panel->addChild(picture);
        if (item->getSubType() == kConfirmPurchasePiggyBankSubType) {
            const Vec2 centre = centreOf(picture);
            ShopParts::addLabel(picture, kConfirmPurchaseLevelText, kPiggyLevelTextSize,
                                centre + kPiggyLevelTextOffset, kPiggyLevelColor);
            ShopParts::addLabel(picture,
                                std::to_string(PiggyBankManager::getInstance()->getLevel()),
                                kPiggyLevelSize, centre + kPiggyLevelOffset, kPiggyLevelColor);
        }
        return;
    }
    auto* gear = dynamic_cast<RoosterShopItem*>(item);
    if (!gear || !(item->isOfType(ShopItemType::Weapon) || item->isOfType(ShopItemType::Armor))) {
        return;
    }
    const RoosterData* current = RoosterSystem::getInstance()->getCurrentRoosterData();
    const Race race = gear->getRaceRestriction();
    // A restriction above 0 names the one race that the gear is meant for. With restriction 2, a
    // current rooster of race 3 or no rooster at all gets the unavailable picture; gear without a
    // restriction and without a current rooster gets no picture.
    if (race > 0 && (!current || current->getRace() != race)) {
        if (engine::Sprite* picture = ShopParts::addSprite(_panel, kRaceUnavailableFrame, point)) {
            if (gdLabel* text = gdLabel::createByKey(kRaceUnavailableKey, kRaceTextSize,
                                                     kRaceTextBox, engine::TextHAlignment::CENTER,
                                                     engine::TextVAlignment::CENTER,
                                                     LabelStyle::FirstOutlineShadow)) {
                text->setColor(kRaceTextColor);
                text->setRotation(kRaceTextRotation);
                text->setPosition(centreOf(picture));
                picture->addChild(text);
            }
        }
        return;
    }
    if (!current) {
        return;
    }
    // The item is put on a separate RoosterData made from the current one, so that the preview
    // does not change what the player's rooster wears. The popup owns this data and the skeleton
    // receives a bare pointer to it, so keep it in the member and do not free it while the preview
    // is shown.
    _previewRooster = std::make_unique<RoosterData>();
    if (!_previewRooster->initWithRoosterData(current)) {
        _previewRooster.reset();
        return;
    }
    _previewRooster->assignItem(gear,
                                static_cast<RoosterItemSlot>(gear->getRoosterSlotIndex(false)));
    _preview = RoosterSkeleton::create(_previewRooster.get());
    if (!_preview) {
        return;
    }
    _preview->setPosition(point - Vec2(0, kRoosterBelow));
    _preview->setScale(kRoosterScale, false);
    _preview->setDirection(RoosterDirection::OpponentSide);
    const auto* weapon = dynamic_cast<const WeaponShopItem*>(gear);
    // A weapon with a stance of its own is shown in that stance, together with its attack number;
    // armor and weapons with an empty stance name use the idle animation.
    if (weapon && !weapon->getStanceAnimation().empty()) {
        _preview->setAnimation(0, weapon->getStanceAnimation(), true);
        _preview->attackNumber = weapon->getAttackAnimationNumber();
    } else {
        _preview->setAnimation(0, RoosterSkeleton::kIdleAnimation, true);
    }
    _panel->addChild(_preview);
}

void ConfirmPurchasePopup::addTitle(ShopItemBase* item) {
    addBoxedLabel(_panel, item->getName(), kConfirmPurchaseTitleSize, kTitleBox,
                  engine::TextHAlignment::CENTER, at(_narrow ? kNarrowTitle : kTitle));
}

void ConfirmPurchasePopup::addDescription(ShopItemBase* item) {
    const Vec2 start = at(_narrow ? kNarrowDescription : kDescription);
    std::vector<std::pair<const char*, int>> rows;
    // Both the class and the item type have to match before the item gets rows. Damage and defense
    // are the midpoint of the range in whole numbers, with the fraction dropped: 10 to 15 shows
    // (10 + 15) / 2 = 12.
    if (const auto* weapon = dynamic_cast<const WeaponShopItem*>(item);
        weapon && item->isOfType(ShopItemType::Weapon)) {
        // The catalogue keeps no cooldown for weapons: the row shows 0.
        rows = {{"MIN_LEVEL", item->getMinLevel()},
                {"DAMAGE", (weapon->getMinDamage() + weapon->getMaxDamage()) / 2},
                {"COOL_DOWN", 0}};
    } else if (const auto* armor = dynamic_cast<const ArmorShopItem*>(item);
               armor && item->isOfType(ShopItemType::Armor)) {
        rows = {{"MIN_LEVEL", item->getMinLevel()},
                {"DEFENSE", (armor->getMinDefense() + armor->getMaxDefense()) / 2}};
    }
    for (size_t index = 0; index < rows.size(); ++index) {
        engine::Sprite* field = ShopParts::addSprite(
            _panel, kConfirmPurchaseFieldFrame,
            start - Vec2(0, kConfirmPurchaseRowStep * static_cast<float>(index)));
        if (!field) {
            continue;
        }
        // Name and number mirror each other, 55 in from the left and the right edge: in a field
        // 220 wide they stand at 55 and 165.
        const engine::Size size = field->getContentSize();
        const engine::Size box(kRowBoxWidth, 0);
        addBoxedLabel(field, GameHelpers::getLocalString(rows[index].first),
                      kConfirmPurchaseRowTextSize, box, engine::TextHAlignment::LEFT,
                      Vec2(kRowTextInset, size.height / 2));
        addBoxedLabel(field, std::to_string(rows[index].second), kConfirmPurchaseRowTextSize, box,
                      engine::TextHAlignment::RIGHT,
                      Vec2(size.width - kRowTextInset, size.height / 2));
    }
    if (!rows.empty()) {
        return;
    }
    // Has to come before the general package test below, which the piggy bank would pass as well.
    // With 120 gems and a cap of 500 the field reads 120/500, and the gem icon sits at its right
    // edge.
    if (item->isOfType(ShopItemType::Package) &&
        item->getSubType() == kConfirmPurchasePiggyBankSubType) {
        const PiggyBankManager* piggy = PiggyBankManager::getInstance();
        if (engine::Sprite* field = ShopParts::addSprite(_panel, kConfirmPurchaseFieldFrame,
                                                         start - Vec2(0, kLowerBlock))) {
            const engine::Size size = field->getContentSize();
            ShopParts::addLabel(field,
                                std::to_string(piggy->getGems()) + "/" +
                                    std::to_string(piggy->getCurrentLevelCap()),
                                kConfirmPurchaseRowTextSize, centreOf(field));
            ShopParts::addSprite(field, kConfirmPurchaseGemFrame,
                                 Vec2(size.width, size.height / 2));
        }
    } else if (item->isOfType(ShopItemType::Package) || item->isOfType(ShopItemType::Consumable)) {
        addBoxedLabel(_panel, item->getDescription(), kConfirmPurchaseDescriptionSize,
                      kDescriptionBox, engine::TextHAlignment::CENTER,
                      start - Vec2(0, kLowerBlock));
    }
}

void ConfirmPurchasePopup::addStats(ShopItemBase* item) {
    const auto* gear = dynamic_cast<const RoosterShopItem*>(item);
    if (!gear || !(item->isOfType(ShopItemType::Weapon) || item->isOfType(ShopItemType::Armor))) {
        return;
    }
    for (const StatIcon& stat : kStatIcons) {
        engine::Sprite* field =
            ShopParts::addSprite(_panel, kStatsFieldFrame, at(kStats + stat.offset));
        if (!field) {
            continue;
        }
        const Vec2 centre = centreOf(field);
        ShopParts::addSprite(field, stat.frame, centre - Vec2(kStatIconLeft, 0));
        if (gdLabel* value = ShopParts::addLabel(
                field, std::to_string(gear->getEffectiveStat(stat.stat)), kStatSize, centre)) {
            // Anchored on the left, the number starts at the field's centre and grows to the
            // right, so more digits do not run into the icon on the left.
            value->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
        }
    }
}

void ConfirmPurchasePopup::addBuyButtons(ShopItemBase* item) {
    std::vector<Currency> currencies;
    for (Currency currency : modeCurrencies(_mode)) {
        // A price of 0 or less means the item is not sold in that currency, so no button is made
        // and the remaining ones close up.
        if (item->getFinalPrice(currency) > 0) {
            currencies.push_back(currency);
        }
    }
    const Vec2 centre = at(_narrow ? kNarrowButtons : kButtons);
    // Centres the row of buttons: three give -70, 0 and 70, two give -35 and 35, and one stays at
    // 0.
    const float first = -kButtonStep * static_cast<float>(currencies.size() - 1) / 2;
    for (size_t index = 0; index < currencies.size(); ++index) {
        const Currency currency = currencies[index];
        const bool money = currency == Currency::RealMoney;
        auto* button = engine::ui::Button::create(money ? kMoneyButtonFrame : kButtonFrame, "", "",
                                                  engine::ui::TextureResType::PLIST);
        if (!button) {
            continue;
        }
        // The tag is the link from a button back to its currency; getBuyButton, colourPrices and
        // buttonCallback read it.
        button->setTag(static_cast<int>(currency));
        button->setPressedActionEnabled(true);
        button->setZoomScale(kConfirmPurchasePressedZoom);
        button->setPosition(centre + Vec2(first + kButtonStep * static_cast<float>(index), 0));
        button->addTouchEventListener(
            [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
                buttonCallback(sender, type);
            });
        _panel->addChild(button);
        const engine::Size size = button->getContentSize();
        if (engine::Sprite* icon =
                ShopParts::addSprite(button, GameHelper::getCurrencyIconName(currency),
                                     Vec2(money ? kMoneyIconInset : kIconInset, size.height / 2))) {
            icon->setScale(isFeather(currency) ? kConfirmPurchaseFeatherIconScale
                                               : kConfirmPurchaseIconScale);
        }
        gdLabel* price = ShopParts::addLabel(button, "", kConfirmPurchasePriceSize,
                                             Vec2(size.width / 2 + kPriceRight, size.height / 2));
        // The label is created empty so that the number format is set before the text. Real money
        // arrives as ready text and goes without that format; the others are whole numbers.
        if (price) {
            price->setIsPointNumber(!money);
            price->setString(money ? item->getRealPriceText()
                                   : std::to_string(wholePrice(item, currency)));
        }
        if (item->getIsOnSale(currency)) {
            if (gdLabel* full = gdLabel::create("", kFullPriceSize, LabelStyle::FirstPlain)) {
                full->setIsPointNumber(!money);
                full->setString(money ? item->getOriginalRealPriceText()
                                      : std::to_string(static_cast<int>(
                                            std::trunc(item->getOriginalPrice(currency)))));
                full->setColor(kFullPriceColor);
                full->setPosition(Vec2(size.width / 2, -kFullPriceBelow));
                button->addChild(full);
                ShopParts::strikeThrough(full);
            }
        }
        // Both lists grow together, and a label that could not be made is stored as null. Leaving
        // it out would shift the later ones: without the gem label, gold's label would take the
        // index of the gem button and be coloured by the gem balance.
        _buttons.push_back(button);
        _priceLabels.push_back(price);
    }
    colourPrices();
}

void ConfirmPurchasePopup::addSaleBadge(ShopItemBase* item) {
    const int percent = item->getOffPercentage(Currency::Any);
    if (percent <= 0) {
        return;
    }
    engine::Sprite* badge = engine::Sprite::createWithSpriteFrameName(kSaleBadgeFrame);
    if (!badge) {
        return;
    }
    // Mirrored around its right edge, which sits on the panel's left edge, the badge extends
    // inwards over the panel's top left corner instead of outside it.
    badge->setScaleX(-1);
    badge->setAnchorPoint(Vec2::ANCHOR_TOP_RIGHT);
    badge->setPosition(Vec2(0, _panel->getContentSize().height));
    _panel->addChild(badge);
    if (gdLabel* label = ShopParts::addLabel(badge, "%" + std::to_string(percent), kSaleSize,
                                             centreOf(badge) + kSaleLabelOffset)) {
        // The label inherits the badge's mirroring; a second -1 cancels it, as -1 * -1 = 1, and
        // keeps the percentage readable.
        label->setScaleX(-1);
        label->setRotation(kSaleRotation);
    }
}

void ConfirmPurchasePopup::addRaceBadge(ShopItemBase* item) {
    const auto* gear = dynamic_cast<const RoosterShopItem*>(item);
    if (!gear || gear->getRaceRestriction() <= 0) {
        return;
    }
    engine::Sprite* back = ShopParts::addSprite(_panel, kConfirmPurchaseRingBackFrame,
                                                at(_narrow ? kNarrowRaceBadge : kRaceBadge));
    if (!back) {
        return;
    }
    const Vec2 centre = centreOf(back);
    ShopParts::addSprite(back, "SHOP_Race_" + std::to_string(gear->getRaceRestriction()) + ".png",
                         centre);
    ShopParts::addSprite(back, kConfirmPurchaseRingFrontFrame, centre);
    if (engine::Sprite* ring = ShopParts::addSprite(back, kSelectRingFrame, centre)) {
        // The ring is already turning but hidden; it can be found by this name and made visible
        // without starting an action.
        ring->setName(kSelectRingName);
        ring->setVisible(false);
        ring->runAction(engine::RepeatForever::create(
            engine::RotateBy::create(kRingTurnSeconds, kRingTurnDegrees)));
    }
}

// Needs _buttons and _priceLabels to have the same length. Compares gold and gem prices with the
// current balance, so a price turns from red to white once the player has enough; real money and
// feather prices are left alone.
void ConfirmPurchasePopup::colourPrices() {
    const ShopItemBase* item = getItem();
    if (!item) {
        return;
    }
    const UserSystem* user = UserSystem::getInstance();
    for (size_t index = 0; index < _buttons.size(); ++index) {
        const auto currency = static_cast<Currency>(_buttons[index]->getTag());
        if (!_priceLabels[index] || (currency != Currency::Gem && currency != Currency::Gold)) {
            continue;
        }
        const bool short_ =
            static_cast<float>(user->getCurrency(currency)) < item->getFinalPrice(currency);
        _priceLabels[index]->setColor(short_ ? engine::Color3B::RED : engine::Color3B::WHITE);
    }
}

// --- Touches ---------------------------------------------------------------------------------

void ConfirmPurchasePopup::buttonCallback(engine::Ref* sender,
                                          engine::ui::Widget::TouchEventType type) {
    auto* button = dynamic_cast<engine::ui::Button*>(sender);
    ShopItemBase* item = getItem();
    // Press, move and cancel events are ignored, so one touch acts at most once. A missing item
    // also ends here, before its lock state is read.
    if (type != engine::ui::Widget::TouchEventType::ENDED || !button || !item) {
        return;
    }
    const auto currency = static_cast<Currency>(button->getTag());
    const auto error = [](const char* key) {
        CoreHooks::get().showError(GameHelpers::getLocalString(key));
    };
    // Refusals return from inside the switch; a break leads to buy at the end. The first two
    // states refuse every currency, the level lock only those that are not feathers, and so an
    // item above the player's level can still go on to sendFeatherBuy.
    switch (item->getLockState()) {
        case ShopItemLockState::WaitingForStoreDetails:
            error(kInvalidItemKey);
            return;
        case ShopItemLockState::Owned:
            error(kOwnedKey);
            return;
        case ShopItemLockState::LevelTooLow:
            // The secret shop sells below the level requirement.
            if (!isFeather(currency)) {
                error(kMinLevelKey);
                return;
            }
            break;
        case ShopItemLockState::Available:
            if (currency == Currency::Gold || currency == Currency::Gem) {
                SoundManager::playSound(currency == Currency::Gold ? kGoldSound : kGemSound);
                const UserSystem* user = UserSystem::getInstance();
                if (static_cast<float>(user->getCurrency(currency)) <
                    item->getFinalPrice(currency)) {
                    // Bought there, then bought here again by the same button.
                    const PleaseBuyPopupType missing = currency == Currency::Gold
                                                           ? PleaseBuyPopupType::GoldMissing
                                                           : PleaseBuyPopupType::GemsMissing;
                    // The popup gets this button along with the callback, because buttonCallback
                    // needs a sender with a currency tag. The second pass repeats the lock and
                    // balance checks. If the popup cannot be made, the touch ends without a
                    // purchase.
                    PleaseBuyPopup* popup = PleaseBuyPopup::create(
                        missing,
                        [this](engine::Ref* target, engine::ui::Widget::TouchEventType event) {
                            buttonCallback(target, event);
                        },
                        button);
                    if (popup) {
                        pushPopup(popup);
                    }
                    return;
                }
            } else if (currency == Currency::RealMoney) {
                // Real money goes to PurchaseManager by the item's sku and never reaches buy; this
                // step sends no request of the popup's own and does not close it.
                PurchaseManager::getInstance()->startPurchase(item->getSku());
                return;
            }
            break;
    }
    // Reached with gold or gems that cover the price, or with feathers, whose balance
    // sendFeatherBuy checks itself.
    buy(currency);
}

void ConfirmPurchasePopup::buy(Currency currency) {
    if (isFeather(currency)) {
        sendFeatherBuy(currency);
    } else {
        sendShopBuy(currency);
    }
}

void ConfirmPurchasePopup::sendShopBuy(Currency currency) {
    const ShopItemBase* item = getItem();
    rapidjson::Document body(rapidjson::kObjectType);
    auto& allocator = body.GetAllocator();
    body.AddMember("itemID", item->getId(), allocator);
    body.AddMember("currency", static_cast<int>(currency), allocator);
    // The test is on the item's own price currency, not on the touched button. An item priced in
    // real money but bought with gems sends the chosen currency under "currency", plus its real
    // price under "Amount" and Gold under "Currency"; the keys differ in case and are separate
    // members.
    if (item->getPriceCurrency() == static_cast<int>(Currency::RealMoney)) {
        body.AddMember("Amount", static_cast<double>(item->getFinalPrice(Currency::RealMoney)),
                       allocator);
        body.AddMember("Currency", static_cast<int>(Currency::Gold), allocator);
    }
    _chosenCurrency = currency;
    sendRequest(kBuyApi, body, true);
}

void ConfirmPurchasePopup::sendFeatherBuy(Currency currency) {
    const ShopItemBase* item = getItem();
    const int price = wholePrice(item, currency);
    // An exact balance is enough: 30 feathers buy at 30, while 29 show the error and send nothing.
    if (UserSystem::getInstance()->getCurrency(currency) < price) {
        CoreHooks::get().showError(GameHelpers::getLocalString(kNoCreditKey));
        return;
    }
    rapidjson::Document body(rapidjson::kObjectType);
    auto& allocator = body.GetAllocator();
    body.AddMember("ItemID", item->getId(), allocator);
    body.AddMember("Count", 1, allocator);
    body.AddMember("Currency", static_cast<int>(currency), allocator);
    body.AddMember("Amount", price, allocator);
    // Both members are set before sending, since the reply handler reads them.
    _chosenCurrency = currency;
    _sentPrice = price;
    sendRequest(kFeatherBuyApi, body, true);
}

// --- Replies ---------------------------------------------------------------------------------

void ConfirmPurchasePopup::sendRequestSuccedded(const std::string& apiName,
                                                const rapidjson::Value& reply) {
    const bool shopBuy = apiName == kBuyApi;
    if (!shopBuy && apiName != kFeatherBuyApi) {
        LayerExtension::sendRequestSuccedded(apiName, reply);
        return;
    }
    SoundManager::playSound(kConfirmPurchaseBoughtSound);
    RequestHooks::get().showMessage(GameHelpers::getLocalString(kConfirmPurchaseBoughtKey));
    ShopItemBase* item = getItem();
    if (shopBuy) {
        if (reply.IsObject() && reply.HasMember("data")) {
            PurchaseManager::applyShopBuyWallet(reply["data"], _itemId, true);
        }
    } else if (isFeather(_chosenCurrency)) {
        // The price the request paid, not today's catalogue price, and never more than is left.
        UserSystem* user = UserSystem::getInstance();
        // The floor of 0 keeps the bounds of std::clamp in order, as its low must not exceed its
        // high. With 30 sent and 20 owned, 20 is taken; a balance of -5 counts as 0 and nothing is
        // taken.
        const int owned = std::max(0, user->getCurrency(_chosenCurrency));
        user->decreaseCurrency(std::clamp(_sentPrice, 0, owned), _chosenCurrency);
    }
    PurchaseManager::getInstance()->shopItemPurchased(item, 1);
    UserSystem::getInstance()->resourceCollectRequested = true;
    LayerExtension::sendRequestSuccedded(apiName, reply);
    popThis();
}

// --- Frame -----------------------------------------------------------------------------------

void ConfirmPurchasePopup::update(float dt) {
    // Recolours in each frame because the balance can change while the popup is open, for example
    // after a purchase in the PleaseBuyPopup.
    LayerExtension::update(dt);
    colourPrices();
}

}  // namespace Galdora
