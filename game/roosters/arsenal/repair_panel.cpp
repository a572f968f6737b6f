/*
 * Builds a popup for repairing or upgrading one inventory item and keeps it in step with that
 * item's inventory record. The builders read the current item and its record, so a refresh after a
 * server reply runs them again instead of patching single nodes. A tap on a price button goes
 * through one callback, which checks the balance and then sends a request, or opens the purchase
 * popup if the player is short; the record changes when the reply arrives. The rows must be built
 * before the gain hints, because they leave behind the mean stat and the row heights that the
 * hints use. While a repair runs, a one-second timer updates the countdown and the skip price, and
 * rebuilds the repair box once the state changes.
 */
#include "game/roosters/arsenal/repair_panel.h"

#include <cmath>

#include "engine/events/event_dispatcher.h"
#include "engine/runtime/director.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/bars.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/outside_number.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/game_analytics_helper.h"
#include "game/core/services/sound_manager.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/full_upgrade_badge.h"
#include "game/core/ui/message_box_popup.h"
#include "game/core/ui/popup_parts.h"
#include "game/roosters/armor_shop_item.h"
#include "game/roosters/drawing/rooster_skeleton.h"
#include "game/roosters/rooster_system.h"
#include "game/roosters/weapon_shop_item.h"
#include "game/shop/purchase_button.h"

namespace Galdora {

namespace {

using engine::ui::Widget;

constexpr const char* kRepairBackgroundFrame = "9Slice2.png";
constexpr const char* kRepairRowFrame = "RP_container02.png";
constexpr const char* kRepairBarFrame = "RP_container01.png";
constexpr const char* kBarFillFrame = "RP_barFill.png";
constexpr const char* kBarReflectionFrame = "RP_barReflection.png";
constexpr const char* kUpSignFrame = "RP_upSign.png";
constexpr const char* kHammerFrame = "REPAIRPOPUP_Hammer.png";
constexpr const char* kTimerFrame = "CA_Timer_Bg.png";
constexpr const char* kRaceStampFrame = "CPS_RaceUnavailable.png";

constexpr const char* kRepairLevelKey = "RP_LEVEL";
constexpr const char* kRarityKey = "RP_RARITY";
constexpr const char* kDefenseKey = "RP_DEFENSE";
constexpr const char* kDamageKey = "RP_DAMAGE";
constexpr const char* kDrawChanceKey = "RP_DRAW_CHANCE";
constexpr const char* kDrawLowKey = "DRAW_CHANCE_LOW";
constexpr const char* kDrawMediumKey = "DRAW_CHANCE_MEDIUM";
constexpr const char* kDrawHighKey = "DRAW_CHANCE_HIGH";
constexpr const char* kRepairDurabilityKey = "DURABILITY";
constexpr const char* kRaceKey = "RP_RACE";
// Filled with the race number to form a localisation key, so race 2 looks up "CLAN_RACE_2".
constexpr const char* kRaceFormat = "CLAN_RACE_%d";
constexpr const char* kRarityFormat = "RARITY_%d";
constexpr const char* kRarityIconFormat = "CA_Rarity_%d.png";
constexpr const char* kReadyToUpgradeKey = "RP_READY_TO_UPGRADE";
constexpr const char* kReadyToUpgradeRepairKey = "RP_READY_TO_UPGRADE_REPAIR";
constexpr const char* kReadyToRepairKey = "READY_TO_REPAIR";
constexpr const char* kSkipTimeKey = "SKIP_TIME";
constexpr const char* kRepairTimeKey = "REPAIR_TIME";
constexpr const char* kAreYouSureKey = "ARE_YOU_SURE";
constexpr const char* kTimerRequiredKey = "TIMER_REQUIRED";
constexpr const char* kRepairRaceUnavailableKey = "SHOP_RACE_UNAVAILABLE";

constexpr const char* kRepairSound = "UI/repair_item";
constexpr const char* kUpgradeSound = "NewUI/item_upgrade";
constexpr const char* kRepairSkipEvent = "repair_skip";
constexpr const char* kRepairStartEvent = "repair_start";
constexpr const char* kRepairUpgradeEvent = "item_upgrade";

// Server configuration: the damage factors of the attack patterns.
constexpr int kAttackPatternBonusConfig = 110;

// Distance the popup sits below the centre of the visible area.
constexpr float kHolderDrop = 21.5f;
const engine::Vec2 kPreviewPosition(246.08f, 83.11f);
constexpr float kTitleFontSize = 16;
constexpr float kTitleWidthLess = 40;
constexpr float kTitleHeight = 100;
constexpr float kTitleRise = 80;
constexpr int kTitleZ = 10;
const engine::Vec2 kRepairCloseInset(10, 10);

// Centre of the top row in the background's coordinates. The rows share this x, while y falls by
// kRepairRowStep from row to row.
const engine::Vec2 kFirstRow(81.34f, 155);
constexpr float kRepairRowStep = 15.36f;
constexpr float kRepairRowFontSize = 8.6f;
constexpr float kRepairRowTextInset = 4;
constexpr float kRowTextY = 6;
constexpr float kLevelBarRight = 14;
constexpr float kBadgeRight = 5;
constexpr float kBarFontSize = 7;
constexpr float kBarTextInset = 4;
// The text is anchored at its right edge, so a longer rarity name grows to the left, away from the
// icon at kRarityIconPosition.
const engine::Vec2 kRarityTextPosition(103.98f, 6.72f);
constexpr float kRarityFontSize = 8;
const engine::Vec2 kRarityIconPosition(112.47f, 6.67f);
constexpr float kRarityIconScale = 0.56f;

// Hints are placed in the background's coordinates like the rows, so they can reuse a row's y
// directly. kHintTextPosition, in contrast, is relative to the arrow sprite.
constexpr float kHintX = 148.79f;
constexpr float kHintFontSize = 8;
const engine::Color3B kHintColor(83, 186, 68);
const engine::Vec2 kHintTextPosition(9.54f, 5);

// 83 rather than 81 below the centre: the buttons' top titles stand one point over them, and in
// our font a Persian title reached into the last row's text above.
const engine::Vec2 kUpgradeOffset(-90, -83);
// Mirrors kUpgradeOffset. The two y values have to stay equal for the buttons to stand on one
// line.
const engine::Vec2 kRepairBoxOffset(90, -83);
constexpr float kRepairPriceIconScale = 0.6f;
// The skip button is drawn small beside the timer.
constexpr float kSkipScale = 0.6f;
constexpr int kTopTitleFontSize = 8;
// Larger than kTopTitleFontSize because the skip button is scaled by kSkipScale: 14 * 0.6 is about
// 8.4, close to the 8 of the unscaled buttons.
constexpr int kSkipTitleFontSize = 14;
constexpr float kHammerGap = 2;
const engine::Vec2 kSkipPosition(30, 0);
const engine::Vec2 kRepairTimerPosition(-30, 0);
constexpr float kTimerFontSize = 8;

constexpr float kPreviewScale = 0.6f;
constexpr float kStampScale = 0.8f;
constexpr float kStampRise = 20;
constexpr float kStampFontSize = 14;
const engine::Size kStampTextArea(100, 100);
const engine::Color3B kStampColor(143, 35, 4);
constexpr float kStampTextRotation = 6;

// Highest level that is added to EGAItemId::cardUpgrade1 in upgradeReplied. Levels outside 0 to 8
// report kUpgradeItemIdPastLevels instead.
constexpr int kUpgradeItemIdLevels = 8;
constexpr int kUpgradeItemIdPastLevels = 51;

// Red means the player owns less than the button's current price; an exact match stays white. The
// price is read from the button, so setPrice has to come before this call.
void setPriceColour(PurchaseButton* button, int owned) {
    if (gdLabel* price = button->getPriceLabel()) {
        price->setColor(owned < button->getPrice() ? engine::Color3B::RED : engine::Color3B::WHITE);
    }
}

// Truncated toward zero; the sum is taken in 64 bits, so the mean of any two ints fits.
int average(int low, int high) {
    // For example, 10 and 15 give 12, and -3 and 0 give -1.
    return static_cast<int>((int64_t{low} + high) / 2);
}

}  // namespace

// The item is passed on to init, which turns down a null one.
RepairPanel* RepairPanel::create(RoosterShopItem* item) {
    return engine::createRef(new RepairPanel(),
                             [item](RepairPanel* panel) { return panel->init(item); });
}

RepairPanel::~RepairPanel() {
    // The preview draws the panel's own rooster; it may outlive the panel in the release pool.
    if (_preview) {
        // Members are destroyed after this body has run, so _previewRooster still exists here and
        // the skeleton lets go of it in time.
        _preview->changeRoosterData(nullptr);
    }
}

// Returns false for a null item, a failed base init or a missing background frame. Loading the
// sheets comes before the first sprite, since sprites are looked up by frame name.
bool RepairPanel::init(RoosterShopItem* item) {
    if (!item || !LayerExtension::init()) {
        return false;
    }
    _item = item;
    _previewRooster.reset();
    setBlur(true);
    PopupParts::loadSheets({"CommonAssets", "RepairPopup", "SharedPopup", "ConfirmPurchaseScene",
                            "Buttons", "RepairPanel", "TopBar"});

    _background = engine::Scale9Sprite::createWithSpriteFrameName(kRepairBackgroundFrame);
    // The holder is an empty sprite that carries the whole popup, so the layer can treat it as one
    // content node.
    _holder = _background ? engine::Sprite::create() : nullptr;
    if (!_holder) {
        // The background has no parent yet at this point, so the pointer is dropped instead of
        // being kept without an owner.
        _background = nullptr;
        return false;
    }
    const auto* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    // An empty sprite has no size of its own. It takes the background's size first, so that
    // centreOf(_holder) gives the middle of the popup.
    _holder->setContentSize(_background->getContentSize());
    // With a visible area of 480 x 320 at origin 0, the holder lands at (240, 138.5).
    _holder->setPosition(director->getVisibleOrigin() +
                         engine::Vec2(visible.width / 2, visible.height / 2 - kHolderDrop));
    _background->setPosition(centreOf(_holder));
    _holder->addChild(_background);
    addChild(_holder);
    setContentNode(_holder);
    setCloseOnOutsideTouch(true);

    createTitle();
    createButtons();
    createContainers();
    // Needs createContainers to have run, because the hints use _averageStat, _statRowY and
    // _durabilityRowY.
    createLabels();
    // Called once, from here. Later refreshes go through updateRoosterAnimation and reuse the same
    // skeleton.
    setRooster(kPreviewPosition);

    if (auto* close =
            PopupParts::createCloseButton(PopupParts::onTouchEnded([this] { popThis(); }))) {
        const engine::Size size = _background->getContentSize();
        close->setPosition(engine::Vec2(size.width, size.height) - kRepairCloseInset);
        _background->addChild(close, kTitleZ);
    }
    return true;
}

// Looks the record up anew by the id of the current item instead of caching it, so after an
// upgrade the lookup follows the new _item. Null when there is no item or the inventory lookup
// finds nothing; the builders then leave without drawing.
InventoryItemData* RepairPanel::getRecord() const {
    return _item ? InventorySystem::getInstance()->getInvetoryItemData(
                       static_cast<int>(_item->getId()))
                 : nullptr;
}

// Null when there is no record or the record has no further item, which the callers treat as fully
// upgraded.
RoosterShopItem* RepairPanel::getNextItem() const {
    const InventoryItemData* record = getRecord();
    return record ? record->getNextItem() : nullptr;
}

engine::Color3B RepairPanel::getRarityColor(CardRarity rarity) {
    switch (rarity) {
        case CardRarity::Rare:
            return engine::Color3B(174, 28, 41);
        case CardRarity::Epic:
            return engine::Color3B(255, 106, 42);
        case CardRarity::Legendary:
            return engine::Color3B(142, 40, 191);
        // Rarities without a case of their own share this colour.
        default:
            return engine::Color3B(44, 110, 120);
    }
}

// ---- building -------------------------------------------------------------------------------

void RepairPanel::updateThis() {
    createTitle();
    createContainers();
    createButtons();
    createLabels();
    updateRoosterAnimation();
}

// The title is rebuilt because an upgrade swaps _item and may change the name. kTitleZ keeps it
// above the rows, which are added again later with the default order.
void RepairPanel::createTitle() {
    if (_title) {
        _title->removeFromParent();
        _title = nullptr;
    }
    const engine::Size size = _background->getContentSize();
    _title = gdLabel::create(_item->getName(), kTitleFontSize,
                             engine::Size(size.width - kTitleWidthLess, kTitleHeight),
                             engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER,
                             LabelStyle::FirstOutlineShadow);
    if (_title) {
        _title->setColor(engine::Color3B::WHITE);
        _title->setPosition(centreOf(_background) + engine::Vec2(0, kTitleRise));
        _background->addChild(_title, kTitleZ);
    }
}

// Rebuilds the rows under a fresh _rows node, so removing that one node clears the old ones. It
// also stores the mean stat and two row heights for createLabels. Without a record the old rows
// stay as they are.
void RepairPanel::createContainers() {
    InventoryItemData* record = getRecord();
    if (!record) {
        return;
    }
    if (_rows) {
        _rows->removeFromParent();
    }
    _rows = engine::Node::create();
    _background->addChild(_rows);
    _remainingUses = record->getRemainingUses();

    std::string statKey;
    std::string statText;
    std::string drawKey;
    std::string drawText;
    if (const auto* armor = dynamic_cast<const ArmorShopItem*>(_item)) {
        // The mean of the lower and upper bound stands for the item's strength here and in the
        // gain shown by createLabels.
        _averageStat = average(armor->getMinDefense(), armor->getMaxDefense());
        statKey = kDefenseKey;
        statText = std::to_string(_averageStat);
    } else if (const auto* weapon = dynamic_cast<const WeaponShopItem*>(_item)) {
        _averageStat = average(weapon->getMinDamage(), weapon->getMaxDamage());
        statKey = kDamageKey;
        const ConfigValue bonus = GameConfigs::getInstance()->getConfig(kAttackPatternBonusConfig);
        // The first and third factors are read below, so the list needs at least three entries.
        // With a mean of 40 and factors 0.5 and 1.5 the row shows "20 - 60"; without a usable list
        // it shows "40".
        const bool range = bonus.getType() == ConfigValue::Type::List && bonus.asList().size() >= 3;
        statText =
            range
                ? GameHelpers::formatLocalized(
                      "%d - %d",
                      OutsideNumber::clampDouble<int>(_averageStat * bonus.asList()[0].asDouble()),
                      OutsideNumber::clampDouble<int>(_averageStat * bonus.asList()[2].asDouble()))
                : std::to_string(_averageStat);
        drawKey = kDrawChanceKey;
        const int chance = weapon->getDrawChance();
        // A chance up to 30 reads as low, 31 to 49 as medium and 50 or more as high.
        drawText = GameHelpers::getLocalString(chance <= 30  ? kDrawLowKey
                                               : chance < 50 ? kDrawMediumKey
                                                             : kDrawHighKey);
    }

    const Race race = _item->getRaceRestriction();
    // The range check keeps the key to CLAN_RACE_0 through CLAN_RACE_4. For another value the row
    // is still drawn, with its title and no text on the right.
    const std::string raceText =
        race >= 0 && race <= 4
            ? GameHelpers::getLocalString(GameHelpers::formatLocalized(kRaceFormat, race).c_str())
            : "";

    // addRow takes y by reference and moves it down, so the order of the calls below is the order
    // on screen. A weapon uses 155, 139.64, 124.28, 108.92, 93.56 and 78.2; armor has no draw row,
    // so its durability moves up to 108.92.
    float y = kFirstRow.y;
    engine::Sprite* level =
        addRow(GameHelpers::formatLocalized(GameHelpers::getLocalString(kRepairLevelKey),
                                            record->getLevel()),
               "", y);
    engine::Sprite* rarity = addRow(GameHelpers::getLocalString(kRarityKey), "", y);
    // Must be taken before addRow lowers y, so that it names the stat row itself and not the one
    // below. The same holds for _durabilityRowY.
    _statRowY = y;
    addRow(statKey.empty() ? "" : GameHelpers::getLocalString(statKey.c_str()), statText, y);
    addRow(drawKey.empty() ? "" : GameHelpers::getLocalString(drawKey.c_str()), drawText, y);
    _durabilityRowY = y;
    addRow(GameHelpers::getLocalString(kRepairDurabilityKey),
           GameHelpers::formatLocalized("%d / %d", record->getRemainingUses(), _item->getMaxUses()),
           y);
    addRow(GameHelpers::getLocalString(kRaceKey), raceText, y);

    // The bar and the rarity are children of their rows, so they go away with _rows on the next
    // rebuild. A row is null if its frame could not be loaded.
    if (level) {
        createLevelProgressBar(level, centreOf(level) + engine::Vec2(kLevelBarRight, 0));
    }
    if (rarity) {
        createItemRarity(rarity);
    }
}

// Adds one row at y and moves y to the next slot. An empty left text means the row does not apply:
// nothing is drawn and y stays, so no gap appears. A missing frame still uses up its slot, which
// keeps the rows below in place.
engine::Sprite* RepairPanel::addRow(const std::string& left, const std::string& right, float& y) {
    if (left.empty()) {
        return nullptr;
    }
    auto* row = engine::Sprite::createWithSpriteFrameName(kRepairRowFrame);
    if (!row) {
        y -= kRepairRowStep;
        return nullptr;
    }
    row->setPosition(engine::Vec2(kFirstRow.x, y));
    y -= kRepairRowStep;
    _rows->addChild(row);
    if (gdLabel* label =
            gdLabel::create(left, kRepairRowFontSize, LabelStyle::FirstOutlineShadow)) {
        // Left text is anchored at its left edge and right text at its right edge, so both keep
        // the same inset whatever their length.
        label->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
        label->setPosition(engine::Vec2(kRepairRowTextInset, kRowTextY));
        row->addChild(label);
    }
    if (!right.empty()) {
        if (gdLabel* label =
                gdLabel::create(right, kRepairRowFontSize, LabelStyle::FirstOutlineShadow)) {
            label->setHorizontalAlignment(engine::TextHAlignment::RIGHT);
            label->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_RIGHT);
            label->setPosition(
                engine::Vec2(row->getContentSize().width - kRepairRowTextInset, kRowTextY));
            row->addChild(label);
        }
    }
    return row;
}

// Shows the cards collected against the cards needed. A class at its top, or one without card
// costs, gets the full-upgrade badge with the card count instead.
void RepairPanel::createLevelProgressBar(engine::Node* row, const engine::Vec2& point) {
    const InventoryItemData* record = getRecord();
    const int needed = _item->getCardsToUpgrade();
    const int cards = record ? record->getCards() : 0;
    // Testing needed here also keeps the percentage below from dividing by zero.
    if (!getNextItem() || needed < 1) {
        if (FullUpgradeBadge* badge = FullUpgradeBadge::create()) {
            badge->updateItem(cards);
            badge->setPosition(point + engine::Vec2(kBadgeRight, 0));
            row->addChild(badge);
        }
        return;
    }
    auto* frame = engine::Sprite::createWithSpriteFrameName(kRepairBarFrame);
    if (!frame) {
        return;
    }
    frame->setPosition(point);
    row->addChild(frame);
    const engine::Vec2 middle = centreOf(frame);
    if (cards < needed) {
        // Both counts are turned into floats before the division; as ints, 3 of 4 cards would give
        // 0 instead of 75 percent.
        const float percent = static_cast<float>(cards) / static_cast<float>(needed) * 100.0f;
        if (auto* bar = engine::ui::LoadingBar::create(
                kBarFillFrame, engine::ui::TextureResType::PLIST, percent)) {
            bar->setDirection(engine::ui::LoadingBar::Direction::LEFT);
            bar->setPosition(middle);
            frame->addChild(bar);
        }
    } else if (auto* full = engine::Sprite::createWithSpriteFrameName(kBarFillFrame)) {
        full->setPosition(middle);
        frame->addChild(full);
    }
    if (auto* reflection = engine::Sprite::createWithSpriteFrameName(kBarReflectionFrame)) {
        reflection->setPosition(middle);
        frame->addChild(reflection);
    }
    if (gdLabel* count = gdLabel::create(GameHelpers::formatLocalized("%d/%d", cards, needed),
                                         kBarFontSize, LabelStyle::FirstOutlineShadow)) {
        count->setHorizontalAlignment(engine::TextHAlignment::RIGHT);
        count->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_RIGHT);
        count->setPosition(engine::Vec2(frame->getContentSize().width - kBarTextInset, middle.y));
        frame->addChild(count);
    }
}

// Rarity 0 leaves the row with its title alone. Other values pick both the text key and the icon
// by number, so rarity 2 uses "RARITY_2" and "CA_Rarity_2.png".
void RepairPanel::createItemRarity(engine::Node* row) {
    const int rarity = static_cast<int>(_item->getRarity());
    if (rarity == 0) {
        return;
    }
    const std::string key = GameHelpers::formatLocalized(kRarityFormat, rarity);
    if (gdLabel* label = gdLabel::create(GameHelpers::getLocalString(key.c_str()), kRarityFontSize,
                                         LabelStyle::FirstOutlineShadow)) {
        label->setHorizontalAlignment(engine::TextHAlignment::RIGHT);
        label->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_RIGHT);
        label->setPosition(kRarityTextPosition);
        label->setColor(getRarityColor(_item->getRarity()));
        row->addChild(label);
    }
    if (auto* icon = engine::Sprite::createWithSpriteFrameName(
            GameHelpers::formatLocalized(kRarityIconFormat, rarity))) {
        icon->setPosition(kRarityIconPosition);
        icon->setScale(kRarityIconScale);
        row->addChild(icon);
    }
}

// The tag is what repairCallback later uses to tell the buttons apart, so a new kind of button
// needs its own tag and a case there. Returns null when the button cannot be made, and callers
// check for that.
PurchaseButton* RepairPanel::makePriceButton(Currency currency, int price, int tag) {
    PurchaseButton* button = PurchaseButton::create(currency, price, "", tag, true);
    if (!button) {
        return nullptr;
    }
    button->addTouchEventListener(
        [this](engine::Ref* sender, Widget::TouchEventType type) { repairCallback(sender, type); });
    return button;
}

// The upgrade button is created the first time an upgrade is possible and afterwards shown or
// hidden. The repair side is left to createRepairBox.
void RepairPanel::createButtons() {
    InventoryItemData* record = getRecord();
    if (!record) {
        return;
    }
    // Showing the item in this panel counts as having seen it.
    record->setNewFlag(false);
    const int needed = _item->getCardsToUpgrade();
    const int gold = UserSystem::getInstance()->getCurrency(Currency::Gold);
    // A member without card costs has no upgrade, also when the button stayed from the one
    // before it.
    const bool upgradable = getNextItem() && needed > 0 && record->getCards() >= needed;
    if (upgradable) {
        if (!_upgradeButton) {
            _upgradeButton =
                makePriceButton(Currency::Gold, _item->getUpgradeGoldCost(), kUpgradeTag);
            if (_upgradeButton) {
                _upgradeButton->setIconScale(kRepairPriceIconScale);
                _upgradeButton->setTopTitle(GameHelpers::getLocalString(kReadyToUpgradeKey),
                                            kTopTitleFontSize, engine::Color3B::WHITE);
                _upgradeButton->setPosition(centreOf(_background) + kUpgradeOffset);
                _background->addChild(_upgradeButton);
            }
        }
        if (_upgradeButton) {
            _upgradeButton->setVisible(true);
            // Set again on a reused button, because after an upgrade _item is another item with
            // its own cost. The colour follows, since it compares against this price.
            _upgradeButton->setPrice(_item->getUpgradeGoldCost());
            setPriceColour(_upgradeButton, gold);
        }
    } else if (_upgradeButton) {
        // Hidden rather than removed, so _upgradeButton stays valid and a later refresh can show
        // it again.
        _upgradeButton->setVisible(false);
    }
    createRepairBox();
    if (_upgradeButton) {
        // The title depends on the repair state, so it is set again on each pass, including for a
        // button created just above.
        const bool ready = record->computeRepairState() == RepairState::Ready;
        _upgradeButton->setTopTitle(
            GameHelpers::getLocalString(ready ? kReadyToUpgradeKey : kReadyToUpgradeRepairKey),
            kTopTitleFontSize, engine::Color3B::WHITE);
    }
}

// Clears the pointers without removing any node. It belongs with the removal of _repairBox, whose
// children these parts are; keeping the pointers would let later code touch nodes that are gone.
void RepairPanel::removeSkipParts() {
    _skipButton = nullptr;
    _timer = nullptr;
    _timeLabel = nullptr;
    _repairButton = nullptr;
}

// Builds the right-hand side of the panel from the record's repair state: a repair button when
// broken or worn, a countdown with a skip button while repairing, and nothing visible otherwise.
// It is called on refreshes and by the timer when the state changes, so each branch has to cope
// with what an earlier one left behind.
void RepairPanel::createRepairBox() {
    InventoryItemData* record = getRecord();
    if (!record) {
        return;
    }
    const RepairState state = record->computeRepairState();
    const engine::Vec2 boxPlace = centreOf(_background) + kRepairBoxOffset;
    const UserSystem* user = UserSystem::getInstance();
    switch (state) {
        case RepairState::Broken:
        case RepairState::Worn: {
            // This branch starts from an empty box, so parts of a finished countdown cannot remain
            // next to the repair button.
            if (_repairBox) {
                _repairBox->removeFromParent();
            }
            removeSkipParts();
            _repairBox = engine::Node::create();
            _repairBox->setPosition(boxPlace);
            _background->addChild(_repairBox);
            _repairButton =
                makePriceButton(Currency::Gold, record->getRepairTotalCost(), kRepairTag);
            if (_repairButton) {
                _repairButton->setIconScale(kRepairPriceIconScale);
                _repairButton->setTopTitle(GameHelpers::getLocalString(kReadyToRepairKey),
                                           kTopTitleFontSize, engine::Color3B::WHITE);
                setPriceColour(_repairButton, user->getCurrency(Currency::Gold));
                _repairBox->addChild(_repairButton);
                if (auto* hammer = engine::Sprite::createWithSpriteFrameName(kHammerFrame)) {
                    hammer->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
                    // Measured from the box origin, where the button stands: a button 80 wide puts
                    // the hammer's left edge at 42.
                    hammer->setPosition(
                        engine::Vec2(_repairButton->getContentSize().width / 2 + kHammerGap, 0));
                    _repairBox->addChild(hammer);
                }
            }
            break;
        }
        case RepairState::Repairing: {
            // The box is missing when the panel opens on an item already under repair; after a
            // repair started here, the box of the repair button is reused.
            if (!_repairBox) {
                _repairBox = engine::Node::create();
                _repairBox->setPosition(boxPlace);
                _background->addChild(_repairBox);
            }
            // An earlier pass through the default branch may have hidden the box.
            _repairBox->setVisible(true);
            if (_repairButton) {
                _repairButton->setVisible(false);
            }
            const int64_t remaining = record->getRepairRemainingTime();
            // The cost is held within the range of int, since the button takes an int price.
            const int cost = OutsideNumber::clamp<int>(user->getRepairSkipGemCost(remaining));
            if (_skipButton) {
                _skipButton->removeFromParent();
            }
            _skipButton = makePriceButton(Currency::Gem, cost, kSkipTag);
            if (_skipButton) {
                _skipButton->setPosition(kSkipPosition);
                _skipButton->setScale(kSkipScale);
                _skipButton->setTopTitle(GameHelpers::getLocalString(kSkipTimeKey),
                                         kSkipTitleFontSize, engine::Color3B::WHITE);
                setPriceColour(_skipButton, user->getCurrency(Currency::Gem));
                _repairBox->addChild(_skipButton);
            }
            if (_timer) {
                _timer->removeFromParent();
            }
            _timer = engine::Sprite::createWithSpriteFrameName(kTimerFrame);
            // The old label was a child of the timer just removed. Clearing the pointer matters if
            // the new sprite cannot be created: oneSecondUpdate then finds null and does nothing.
            _timeLabel = nullptr;
            if (_timer) {
                _timer->setPosition(kRepairTimerPosition);
                _repairBox->addChild(_timer);
                const engine::Vec2 middle = centreOf(_timer);
                if (gdLabel* title = gdLabel::createByKey(kRepairTimeKey, kTimerFontSize,
                                                          LabelStyle::FirstOutlineShadow)) {
                    title->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_BOTTOM);
                    // The title's bottom edge rests on the top edge of the timer sprite.
                    title->setPosition(engine::Vec2(middle.x, _timer->getContentSize().height));
                    _timer->addChild(title);
                }
                _timeLabel = gdLabel::create(GameHelpers::GetTimeFormattedShort(remaining),
                                             kTimerFontSize, LabelStyle::FirstOutlineShadow);
                if (_timeLabel) {
                    _timeLabel->setPosition(middle);
                    _timer->addChild(_timeLabel);
                }
            }
            // This branch can run several times during one repair, so the check leaves an already
            // running timer alone.
            if (!isScheduled(kOneSecondKey)) {
                schedule([this](float dt) { oneSecondUpdate(dt); }, 1.0f, kOneSecondKey);
            }
            break;
        }
        default:
            if (_repairBox) {
                _repairBox->setVisible(false);
            }
            if (_timeLabel) {
                // oneSecondUpdate tests the label's own visibility, so hiding the box alone would
                // not stop it from updating the countdown.
                _timeLabel->setVisible(false);
            }
            break;
    }
    // Remembers which state the box was drawn for; oneSecondUpdate compares against it to notice
    // the end of a repair.
    _boxState = state;
}

// Shows how much the next item adds, but only while the upgrade can be bought with the cards at
// hand. Old hints are removed first, so they also vanish when the conditions no longer hold.
void RepairPanel::createLabels() {
    if (_hints) {
        _hints->removeFromParent();
        _hints = nullptr;
    }
    const InventoryItemData* record = getRecord();
    RoosterShopItem* next = getNextItem();
    // As the upgrade button: none at the top of the class or for a class without card costs.
    const int needed = _item->getCardsToUpgrade();
    if (!record || !next || needed < 1 || record->getCards() < needed) {
        return;
    }
    _hints = engine::Node::create();
    _background->addChild(_hints);
    int statGain = 0;
    if (const auto* weapon = dynamic_cast<const WeaponShopItem*>(next)) {
        // _averageStat holds the current item's mean from createContainers. With a mean of 12 now
        // and 15 for the next item, the hint reads "+3".
        statGain = average(weapon->getMinDamage(), weapon->getMaxDamage()) - _averageStat;
    } else if (const auto* armor = dynamic_cast<const ArmorShopItem*>(next)) {
        statGain = average(armor->getMinDefense(), armor->getMaxDefense()) - _averageStat;
    }
    if (statGain > 0) {
        addHint(statGain, _statRowY);
    }
    // Compares the maximum uses of the two items, not the uses left. A gain of zero or less gets
    // no hint.
    const int usesGain = next->getMaxUses() - _item->getMaxUses();
    if (usesGain > 0) {
        addHint(usesGain, _durabilityRowY);
    }
}

void RepairPanel::addHint(int value, float y) {
    auto* sign = engine::Sprite::createWithSpriteFrameName(kUpSignFrame);
    if (!sign) {
        return;
    }
    sign->setPosition(engine::Vec2(kHintX, y));
    _hints->addChild(sign);
    if (gdLabel* label = gdLabel::create(GameHelpers::formatLocalized("+%d", value), kHintFontSize,
                                         LabelStyle::FirstOutlineShadow)) {
        label->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
        label->setPosition(kHintTextPosition);
        label->setColor(kHintColor);
        sign->addChild(label);
    }
}

// Dresses a RoosterData of the panel's own, set up from the current rooster, so trying on the item
// goes to that object and not to the player's rooster. If the item's race does not fit, a stamp
// takes the place of the skeleton.
void RepairPanel::setRooster(const engine::Vec2& position) {
    const RoosterData* current = RoosterSystem::getInstance()->getCurrentRoosterData();
    if (!current) {
        return;
    }
    _previewRooster = std::make_unique<RoosterData>();
    if (!_previewRooster->initWithRoosterData(current)) {
        _previewRooster.reset();
        return;
    }
    const Race race = _item->getRaceRestriction();
    // Race 0 fits every rooster. On a mismatch _preview stays null, so updateRoosterAnimation
    // returns early.
    if (race != 0 && race != _previewRooster->getRace()) {
        _raceStamp = engine::Sprite::createWithSpriteFrameName(kRaceStampFrame);
        if (!_raceStamp) {
            return;
        }
        _raceStamp->setScale(kStampScale);
        _raceStamp->setPosition(position + engine::Vec2(0, kStampRise));
        _background->addChild(_raceStamp);
        if (gdLabel* text =
                gdLabel::createByKey(kRepairRaceUnavailableKey, kStampFontSize, kStampTextArea,
                                     engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER,
                                     LabelStyle::FirstOutlineShadow)) {
            text->setColor(kStampColor);
            text->setRotation(kStampTextRotation);
            text->setPosition(centreOf(_raceStamp));
            _raceStamp->addChild(text);
        }
        return;
    }
    // The skeleton gets a raw pointer, while _previewRooster keeps the ownership. Replacing or
    // resetting _previewRooster while _preview is in use would leave that pointer dangling.
    _preview = RoosterSkeleton::create(_previewRooster.get());
    if (!_preview) {
        return;
    }
    _preview->setAnimation(0, RoosterSkeleton::kIdleAnimation, true);
    _preview->setPosition(position);
    _preview->setScale(kPreviewScale, false);
    _preview->setDirection(RoosterDirection::OpponentSide);
    _preview->toggleStandAnimation(true, false, engine::Color3B::WHITE, 1, false);
    _background->addChild(_preview);
    // Puts the item on the rooster, and for a weapon replaces the idle animation set above with
    // the weapon's stance.
    updateRoosterAnimation();
}

void RepairPanel::updateRoosterAnimation() {
    if (!_previewRooster || !_preview) {
        return;
    }
    const Race race = _item->getRaceRestriction();
    // Checked again because _item changes with an upgrade.
    if (race != 0 && race != _previewRooster->getRace()) {
        return;
    }
    _previewRooster->assignItem(_item,
                                static_cast<RoosterItemSlot>(_item->getRoosterSlotIndex(false)));
    // Armor keeps the animation that is already running.
    if (const auto* weapon = dynamic_cast<const WeaponShopItem*>(_item)) {
        _preview->setAnimation(0, weapon->getStanceAnimation(), true);
        _preview->attackNumber = weapon->getAttackAnimationNumber();
    }
}

// ---- taps -----------------------------------------------------------------------------------

void RepairPanel::repairCallback(engine::Ref* sender, Widget::TouchEventType type) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (type != Widget::TouchEventType::ENDED || !button || !getRecord()) {
        return;
    }
    switch (button->getTag()) {
        case kUpgradeTag:
            tapUpgrade(sender);
            break;
        case kRepairTag:
            tapRepair(sender);
            break;
        case kSkipTag:
            tapSkip(sender);
            break;
        default:
            break;
    }
}

void RepairPanel::tapUpgrade(engine::Ref* sender) {
    // The balance check here spares a request that the player cannot pay for. Nothing is deducted
    // locally; the wallet is updated from the reply.
    if (UserSystem::getInstance()->getCurrency(Currency::Gold) < _item->getUpgradeGoldCost()) {
        openPleaseBuy(kGoldShortfall, sender);
        return;
    }
    rapidjson::Document body(rapidjson::kObjectType);
    body.AddMember("itemId", _item->getBaseItemId(), body.GetAllocator());
    sendRequest(kUpgradeApi, body, true);
}

void RepairPanel::tapRepair(engine::Ref* sender) {
    const InventoryItemData* record = getRecord();
    // A repair time below one second means there is nothing to repair, so no question is asked.
    if (record->getRepairTotalTime() < 1) {
        return;
    }
    if (UserSystem::getInstance()->getCurrency(Currency::Gold) < record->getRepairTotalCost()) {
        openPleaseBuy(kGoldShortfall, sender);
        return;
    }
    const std::string title =
        GameHelpers::formatLocalized(GameHelpers::getLocalString(kAreYouSureKey), _item->getName());
    const std::string text = GameHelpers::formatLocalized(
        GameHelpers::getLocalString(kTimerRequiredKey),
        GameHelpers::GetTimeFormattedShort(record->getRepairTotalTime()));
    auto* box = MessageBoxPopup::create(
        title, text, MessageBoxPopup::selector(this, &RepairPanel::confirmRepair),
        MessageBoxPopup::selector(this, &RepairPanel::cancelRepair), ButtonType::Positive,
        ButtonType::Negative, {}, LabelStyle::FirstOutlineShadow);
    if (box) {
        // The tag is how confirmRepair and cancelRepair find the box to remove it, and how keyBack
        // sees that it is open.
        box->setTag(kConfirmBoxTag);
        pushPopup(box);
    }
}

void RepairPanel::tapSkip(engine::Ref* sender) {
    const InventoryItemData* record = getRecord();
    const UserSystem* user = UserSystem::getInstance();
    // The price is worked out anew from the time left at the tap, as the number on the button can
    // be up to a second old.
    const int64_t cost = user->getRepairSkipGemCost(record->getRepairRemainingTime());
    if (user->getCurrency(Currency::Gem) < cost) {
        openPleaseBuy(kGemShortfall, sender);
        return;
    }
    // The spend the reply reports is the price paid now.
    _lastSkipGemCost = cost;
    sendRepair(true);
    SoundManager::playSound(kRepairSound);
}

void RepairPanel::openPleaseBuy(int type, engine::Ref* sender) {
    // A purchase in the popup taps the same button again.
    ScreenOpeners::get().pleaseBuyPopup(
        this, type,
        [this](engine::Ref* tapped) { repairCallback(tapped, Widget::TouchEventType::ENDED); },
        sender);
}

void RepairPanel::confirmRepair(engine::Ref*) {
    removeChildByTag(kConfirmBoxTag);
    sendRepair(false);
}

void RepairPanel::cancelRepair(engine::Ref*) {
    removeChildByTag(kConfirmBoxTag);
}

// Shared by the confirmed repair and the paid skip. _instant keeps the choice until the reply,
// where repairReplied uses it to pick between finishing the repair and starting its timer.
void RepairPanel::sendRepair(bool instant) {
    _instant = instant;
    rapidjson::Document body(rapidjson::kObjectType);
    auto& allocator = body.GetAllocator();
    body.AddMember("itemId", _item->getBaseItemId(), allocator);
    // The flag travels as the text "true" or "false", not as a JSON boolean. StringRef stores the
    // pointer without copying, which works because string literals outlive the document.
    body.AddMember("instant", rapidjson::StringRef(instant ? "true" : "false"), allocator);
    sendRequest(kRepairApi, body, true);
}

// ---- replies --------------------------------------------------------------------------------

void RepairPanel::sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) {
    const rapidjson::Value* data = nullptr;
    // FindMember may be used on objects only, so the type is tested first. A missing or null
    // "data" leaves the pointer null and the handlers are skipped.
    if (reply.IsObject()) {
        const auto member = reply.FindMember("data");
        if (member != reply.MemberEnd() && !member->value.IsNull()) {
            data = &member->value;
        }
    }
    if (apiName == kRepairApi) {
        if (data) {
            repairReplied(*data);
        }
        LayerExtension::sendRequestSuccedded(apiName, reply);
        return;
    }
    if (apiName == kUpgradeApi) {
        // False means there was no next item to move to, so the panel closes instead of showing an
        // outdated one.
        if (data && !upgradeReplied(*data)) {
            LayerExtension::sendRequestSuccedded(apiName, reply);
            popThis();
            return;
        }
        LayerExtension::sendRequestSuccedded(apiName, reply);
        if (UserSystem::getInstance()->getIsTutorial()) {
            // In the tutorial an upgrade ends the visit and leads back to the root scene. The
            // panel may be released by this call, so nothing of it is used afterwards.
            removeFromParent();
            engine::Director::getInstance()->popToRootScene();
        }
        return;
    }
    LayerExtension::sendRequestSuccedded(apiName, reply);
}

namespace {
// A member that is JSON null counts as missing, and so does one asked of a value that is not an
// object.
bool hasMember(const rapidjson::Value& data, const char* name) {
    if (!data.IsObject()) {
        return false;
    }
    const auto member = data.FindMember(name);
    return member != data.MemberEnd() && !member->value.IsNull();
}
}  // namespace

// Applies the wallet first, then the record, then everything drawn from them. updateThis comes
// last, so that it sees the new repair state.
void RepairPanel::repairReplied(const rapidjson::Value& data) {
    if (hasMember(data, "wallet")) {
        UserSystem::getInstance()->updateWallet(data, EGAItemTypes::skipTIME, EGAItemId::itemRepair,
                                                false);
    }
    if (InventoryItemData* record = getRecord()) {
        if (_instant) {
            AnalyticsWrapper::trackEvent(kRepairSkipEvent);
            // Zero remaining time finishes the repair at once; the other branch passes the full
            // repair time and so starts the countdown.
            record->repairItem(0);
            GameAnalyticsHelper::getInstance()->addResourceEvent(
                static_cast<int>(-_lastSkipGemCost), 0, EGAItemTypes::skipTIME,
                EGAItemId::itemRepair, 0);
        } else {
            AnalyticsWrapper::trackEvent(kRepairStartEvent);
            record->repairItem(record->getRepairTotalTime());
        }
    }
    InventorySystem::getInstance()->updateItemsRepairState();
    RoosterSystem::getInstance()->updateAllUserRoostersItems();
    updateThis();
}

// Books the upgrade and moves the panel on to the next item. Returns false when the record is
// missing or has no next item; sound, event, wallet and level info have been handled by then.
bool RepairPanel::upgradeReplied(const rapidjson::Value& data) {
    SoundManager::playSound(kUpgradeSound);
    AnalyticsWrapper::trackEvent(kRepairUpgradeEvent);
    UserSystem* user = UserSystem::getInstance();
    InventoryItemData* record = getRecord();
    if (hasMember(data, "wallet")) {
        // Read before record->upgrade() below, so the spend is booked under the level the player
        // upgraded from. Level 3 gives cardUpgrade1 + 3, and level 9 gives
        // kUpgradeItemIdPastLevels.
        const int level = record ? record->getLevel() : 0;
        const int itemId = level >= 0 && level <= kUpgradeItemIdLevels
                               ? static_cast<int>(EGAItemId::cardUpgrade1) + level
                               : kUpgradeItemIdPastLevels;
        user->updateWallet(data, EGAItemTypes::upgradeITEM, static_cast<EGAItemId>(itemId), true);
    }
    user->setPlayerLevelInfo(data);
    if (data.IsObject()) {
        const auto levelUp = data.FindMember("levelUp");
        if (levelUp != data.MemberEnd() && levelUp->value.IsArray() && !levelUp->value.Empty() &&
            !levelUp->value[0].IsNull()) {
            // The pending mark is set by a first entry that is true and cleared by one that is
            // false or not a boolean. A missing, empty or null entry leaves it as it was.
            user->levelUpPending = levelUp->value[0].IsBool() && levelUp->value[0].GetBool();
        }
    }
    RoosterShopItem* next = record ? record->upgrade() : nullptr;
    if (!next) {
        return false;
    }
    // Has to happen before updateThis, as getRecord and the builders work from _item.
    _item = next;
    InventorySystem::getInstance()->updateItemsRepairState();
    RoosterSystem::getInstance()->updateAllUserRoostersItems();
    updateThis();
    return true;
}

// ---- timer ----------------------------------------------------------------------------------

void RepairPanel::oneSecondUpdate(float) {
    if (!_timeLabel || !_timeLabel->isVisible()) {
        return;
    }
    InventoryItemData* record = getRecord();
    if (!record) {
        return;
    }
    // The repair has ended or changed, so the box is rebuilt for the new state instead of updating
    // a countdown that no longer applies.
    if (record->computeRepairState() != _boxState) {
        createRepairBox();
        return;
    }
    const UserSystem* user = UserSystem::getInstance();
    const int64_t remaining = record->getRepairRemainingTime();
    _lastSkipGemCost = user->getRepairSkipGemCost(remaining);
    if (_skipButton) {
        _skipButton->setPrice(static_cast<int>(_lastSkipGemCost));
        // The colour is set along with the price, because a falling price can come within the
        // player's gems while the panel is open.
        setPriceColour(_skipButton, user->getCurrency(Currency::Gem));
    }
    _timeLabel->setString(GameHelpers::GetTimeFormattedShort(remaining));
}

// ---- screen life ----------------------------------------------------------------------------

void RepairPanel::onEnter() {
    LayerExtension::onEnter();
    if (UserSystem::getInstance()->getIsTutorial() && _upgradeButton) {
        ScreenOpeners::get().closeTutorialNow();
        ScreenOpeners::get().tutorialStep(this, kTutorialStep, _upgradeButton);
    }
}

void RepairPanel::onExit() {
    // Stops the timer when the panel leaves the screen, so it does not keep updating the panel's
    // nodes.
    unschedule(kOneSecondKey);
    LayerExtension::onExit();
}

void RepairPanel::openActionFinished() {
    LayerExtension::openActionFinished();
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    // kTutorialFirstKey names both the stored flag and the tutorial panel. A missing flag reads as
    // false, so the panel appears on the first opening and is then marked as seen.
    if (!store->getBoolForKey(kTutorialFirstKey, false)) {
        ScreenOpeners::get().tutorialPanel(this, kTutorialFirstKey);
        store->setBoolForKey(kTutorialFirstKey, true);
    }
}

void RepairPanel::keyBack() {
    // While a tutorial or the repair question lies on top, the back key does not close the panel
    // beneath it.
    if (getChildByTag(kTutorialTag) || getChildByTag(kConfirmBoxTag)) {
        return;
    }
    popThis();
}

// Sends kChangedEvent before closing, whether or not something was repaired or upgraded, so
// listeners are told on a plain close too.
void RepairPanel::popThis() {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kChangedEvent);
    LayerExtension::popThis();
}

}  // namespace Galdora
