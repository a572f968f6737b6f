/*
 * Builds the strip that shows one rooster's stats, durability, equipped items and a main button,
 * in a layout chosen by panel type. init stores its arguments first, then adds the background, the
 * stats and the parts of that type, since the helpers read those fields and hang their nodes on
 * the background. Each touchable widget goes through listen, which gives it a tag; a finished tap
 * ends in onTouch, which hands that tag to the owner's callback. The panel itself takes no action
 * on a tap. The item row can be rebuilt later, also for another rooster.
 */
#include "game/roosters/widgets/inventory_bottom_panel.h"

#include <array>
#include <string>

#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/popup_parts.h"
#include "game/roosters/inventory_system.h"
#include "game/roosters/rooster_shop_item.h"
#include "game/roosters/rooster_system.h"
#include "game/roosters/training_system.h"

namespace Galdora {

namespace {

using engine::ui::TextureResType;
using engine::ui::Widget;

constexpr const char* kInventoryBottomBackgroundFrame = "IBP_back_1.png";
constexpr const char* kNewRoosterBackgroundFrame = "IBP_back_3.png";
constexpr const char* kTutorialFrame = "IBP_back_4.png";
constexpr const char* kCreateFrame = "IS_Button.png";
constexpr const char* kOrangeFrame = "IS_OrangeButton.png";
constexpr const char* kBlueFrame = "IS_BlueButton.png";
constexpr const char* kDumbbellFrame = "IS_Dambell.png";
constexpr const char* kQuestionMarkFrame = "IBP_QuestionMark.png";
constexpr const char* kWeaponPlaceholder = "IBP_Weapon.png";
constexpr const char* kConsumablePlaceholder = "IBP_Consumable.png";
constexpr const char* kArmorPlaceholder = "IBP_Armor.png";

constexpr const char* kCreateKey = "INV_CREATE";
constexpr const char* kInventoryBottomFightKey = "FIGHT";
constexpr const char* kPatternTrainingKey = "TRAIN_PATTERNS_START";
constexpr const char* kSkipKey = "TR_SKIP_BY_GEM";
constexpr const char* kDefaultKey = "INV_DEFAULT_ROOSTER";

// The stat box's own position, then its four stat positions.
using StatPlaces = std::array<engine::Vec2, 5>;
// One stat above a row of three.
const StatPlaces kNewRoosterStats = {engine::Vec2(138.67f, 30.19f), engine::Vec2(177.01f, 1.31f),
                                     engine::Vec2(50.22f, -18.72f), engine::Vec2(112.27f, -18.72f),
                                     engine::Vec2(175.68f, -18.72f)};
// The same four stats as a grid of two by two.
const StatPlaces kRoosterStats = {engine::Vec2(-12.43f, 30.5f), engine::Vec2(87.04f, 1.14f),
                                  engine::Vec2(161.95f, 1.14f), engine::Vec2(87.04f, -19.04f),
                                  engine::Vec2(161.95f, -19.04f)};

const engine::Vec2 kNewRoosterBackgroundPosition(0, 2);
constexpr float kCreateButtonY = 67.14f;
constexpr float kCreateTitleSize = 9;
const engine::Vec2 kMainButtonPosition(240, 25.5f);
constexpr float kMainTitleSize = 10;
const engine::Vec2 kTutorialButtonPosition(105.84f, 27.79f);
const engine::Vec2 kDumbbellPosition(17.2f, 34.36f);
const engine::Vec2 kDurabilityPosition(17.34f, 17.83f);
constexpr float kDurabilitySize = 14;

const engine::Vec2 kItemRowPosition(289.23f, -1.14f);
const engine::Size kItemRowBackgroundSize(206.25f, 48);
const engine::Vec2 kItemRowBackgroundPosition(87.05f, 32.02f);
const engine::Size kInventoryBottomSlotSize(24, 26);
constexpr float kSlotStep = 30.85f;
constexpr float kFirstSlotX = 17.34f;
constexpr float kSlotY = 28.35f;
constexpr float kInventoryBottomIconScale = 0.36f;
constexpr float kPlaceholderDrop = 2;
// Tags of item slots 0 to 5.
constexpr std::array<int, kRoosterItemSlotCount> kSlotTags = {
    InventoryBottomPanel::kFirstArmorTag, InventoryBottomPanel::kSecondArmorTag,
    InventoryBottomPanel::kThirdArmorTag, InventoryBottomPanel::kWeaponTag,
    InventoryBottomPanel::kWeaponTag,     InventoryBottomPanel::kConsumableTag};

// The highest HP of each race.
constexpr ConfigType kRaceMaxHpConfig = 95;

}  // namespace

// The callback is moved out of the captured parameter, so the lambda is good for a single run.
InventoryBottomPanel* InventoryBottomPanel::create(PanelType type, RoosterData* rooster,
                                                   Callback callback, int gameType) {
    return engine::createRef(new InventoryBottomPanel(), [&](InventoryBottomPanel* panel) {
        return panel->init(type, rooster, std::move(callback), gameType);
    });
}

bool InventoryBottomPanel::init(PanelType type, RoosterData* rooster, Callback callback,
                                int gameType) {
    // The rooster is dereferenced without further checks while the panel is built, so null is
    // refused here.
    if (!Node::init() || !rooster) {
        return false;
    }
    _type = type;
    _rooster = rooster;
    _callback = std::move(callback);
    _gameType = gameType;
    // The sheet is loaded before the first sprite is asked for by frame name.
    GameHelpers::addLocalizedSpriteFrames(kSheet);

    const bool newRooster = type == PanelType::NewRooster;
    _background = engine::Sprite::createWithSpriteFrameName(
        newRooster ? kNewRoosterBackgroundFrame : kInventoryBottomBackgroundFrame);
    if (!_background) {
        return false;
    }
    addChild(_background);
    if (!initStats()) {
        return false;
    }
    switch (type) {
        case PanelType::NewRooster:
            return initNewRoosterButton();
        case PanelType::Fight:
        case PanelType::DungeonFight:
            // Both fight types and pattern training report kFightTag; the game type changes only
            // the title, so the owner has to know the mode itself.
            if (!addMainButton(kOrangeFrame, kFightTag, kMainButtonPosition,
                               gameType == kPatternTrainingGameType ? kPatternTrainingKey
                                                                    : kInventoryBottomFightKey,
                               kMainTitleSize)) {
                return false;
            }
            // Returns nothing, so an item row that could not be built completely does not make
            // init fail.
            updateRoosterSelectedItems();
            return initDurability();
        case PanelType::OwnedRooster:
            if (!initOwnedRoosterButtons()) {
                return false;
            }
            updateRoosterSelectedItems();
            return initDurability();
    }
    // Reached only by a value that matches no case, as each case above returns.
    return false;
}

// Needs _background, which becomes the parent. Place 0 positions the box itself, places 1 to 4 go
// to the stats inside it.
bool InventoryBottomPanel::initStats() {
    const StatPlaces& places = _type == PanelType::NewRooster ? kNewRoosterStats : kRoosterStats;
    _stats = RoosterStatNode::create(_rooster, {places[1], places[2], places[3], places[4]});
    if (!_stats) {
        return false;
    }
    _stats->setPosition(places[0]);
    _background->addChild(_stats);
    return true;
}

// Runs after initStats, because it hides the training part of _stats.
bool InventoryBottomPanel::initNewRoosterButton() {
    _background->setPosition(kNewRoosterBackgroundPosition);
    _stats->setTrainingVisible(false);
    // During the first-run tutorial the screen adds its own button.
    if (UserSystem::getInstance()->getIsTutorial()) {
        // Succeeds without setting _button, one reason why the button methods below check it
        // first.
        return true;
    }
    // Centred across the background: a width of 480 would put the button at x 240.
    const engine::Vec2 position(_background->getContentSize().width / 2, kCreateButtonY);
    return addMainButton(kCreateFrame, kCreateTag, position, kCreateKey, kCreateTitleSize);
}

// The tutorial button comes in addition to the main one. The main button offers to skip the
// training while it runs, and otherwise to make this rooster the default.
bool InventoryBottomPanel::initOwnedRoosterButtons() {
    if (UserSystem::getInstance()->getIsTutorial()) {
        _tutorialButton = engine::ui::Button::create(kTutorialFrame, {}, {}, TextureResType::PLIST);
        if (!_tutorialButton) {
            return false;
        }
        _tutorialButton->setPressedActionEnabled(false);
        _tutorialButton->setPosition(kTutorialButtonPosition);
        // Shares its tag with the weapon slots, so the callback sees a tap here as a tap on a
        // weapon.
        listen(_tutorialButton, kWeaponTag);
        _background->addChild(_tutorialButton);
    }
    // Without a room no rooster counts as training. The end time itself is already over: with an
    // end of 1000 the skip button appears at 999 but not at 1000. This is decided once, while the
    // panel is built.
    const bool training = TrainingSystem::getInstance()->getCurrentRoomId() > 0 &&
                          _rooster->getEndTrainTime() > UserSystem::getInstance()->getNowTime();
    if (training) {
        return addMainButton(kOrangeFrame, kSkipTrainingTag, kMainButtonPosition, kSkipKey,
                             kMainTitleSize);
    }
    if (!addMainButton(kBlueFrame, kDefaultRoosterTag, kMainButtonPosition, kDefaultKey,
                       kMainTitleSize)) {
        return false;
    }
    // The rooster that is already the default keeps the button, but disabled.
    _button->setEnabled(_rooster->getId() != RoosterSystem::getInstance()->getDefaultRoosterId());
    return true;
}

// Sets _button only for a button that is complete with its label. The caller must have _background
// in place and treats false as a failed init.
bool InventoryBottomPanel::addMainButton(const char* frame, int tag, const engine::Vec2& position,
                                         const std::string& titleKey, float titleSize) {
    _button = engine::ui::Button::create(frame, {}, {}, TextureResType::PLIST);
    if (!_button || !PopupParts::addCentredLabel(
                        _button, GameHelpers::getLocalString(titleKey.c_str()), titleSize)) {
        // The unfinished button was never added to the background, so nothing here keeps it alive;
        // clearing the pointer stops later calls from using it.
        _button = nullptr;
        return false;
    }
    _button->setPressedActionEnabled(true);
    _button->setPosition(position);
    listen(_button, tag);
    _background->addChild(_button);
    return true;
}

bool InventoryBottomPanel::initDurability() {
    auto* dumbbell = engine::Sprite::createWithSpriteFrameName(kDumbbellFrame);
    auto* durability = gdLabel::create(std::to_string(_rooster->getDurability()), kDurabilitySize,
                                       LabelStyle::FirstPlain);
    // Both nodes are checked before either is added, so a failure leaves no half of the pair
    // behind.
    if (!dumbbell || !durability) {
        return false;
    }
    dumbbell->setPosition(kDumbbellPosition);
    _background->addChild(dumbbell);
    // The name makes the label findable among the background's children.
    durability->setName("durability");
    durability->setPosition(kDurabilityPosition);
    _background->addChild(durability);
    return true;
}

// ---- item row -------------------------------------------------------------------------------

void InventoryBottomPanel::updateRoosterSelectedItems() {
    if (!_background || !_rooster) {
        return;
    }
    // The row node is kept and only its children are replaced, so repeated calls neither stack up
    // rows nor lose the position.
    if (_itemRow) {
        _itemRow->removeAllChildren();
    } else {
        _itemRow = engine::Node::create();
        _itemRow->setPosition(kItemRowPosition);
        _background->addChild(_itemRow);
    }
    const bool dungeon = _type == PanelType::DungeonFight;
    auto* rowBackground = engine::ui::Layout::create();
    if (!rowBackground) {
        return;
    }
    rowBackground->setContentSize(kItemRowBackgroundSize);
    rowBackground->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    rowBackground->setPosition(kItemRowBackgroundPosition);
    // Taps that land between the slots count too: they report the consumables in a dungeon fight
    // and the first armour slot otherwise.
    listen(rowBackground, dungeon ? kConsumableTag : kFirstArmorTag);
    // Added before the slots, so that they lie above it and get their own taps.
    _itemRow->addChild(rowBackground);

    for (int index = 0; index < kRoosterItemSlotCount; ++index) {
        auto* slot = engine::ui::Layout::create();
        if (!slot) {
            return;
        }
        slot->setContentSize(kInventoryBottomSlotSize);
        slot->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        // Positions are slot centres: slot 0 lies at x 17.34, slot 3 at 3 * 30.85 + 17.34 =
        // 109.89. With a width of 24 this leaves 6.85 between neighbours.
        slot->setPosition(engine::Vec2(index * kSlotStep + kFirstSlotX, kSlotY));
        _itemRow->addChild(slot);
        fillSlot(slot, index);
    }
}

// Makes the slot touchable and gives it one picture: a question mark, the item's icon or a
// placeholder. index must be 0 to 5, as it is used unchecked for both the item slot and its tag.
void InventoryBottomPanel::fillSlot(engine::ui::Layout* slot, int index) {
    const engine::Vec2 middle(kInventoryBottomSlotSize.width / 2,
                              kInventoryBottomSlotSize.height / 2);
    const auto itemSlot = static_cast<RoosterItemSlot>(index);
    // A dungeon fight hides everything but the consumable; its slots open the consumables.
    if (_type == PanelType::DungeonFight && itemSlot != RoosterItemSlot::Consumable) {
        listen(slot, kConsumableTag);
        if (auto* mark = engine::Sprite::createWithSpriteFrameName(kQuestionMarkFrame)) {
            mark->setPosition(middle);
            slot->addChild(mark);
        }
        return;
    }
    // Slots 3 and 4 both carry kWeaponTag, so the callback cannot tell the two weapons apart.
    const int tag = kSlotTags[index];
    listen(slot, tag);

    engine::Sprite* icon = nullptr;
    // The equipped item supplies only the id; the icon comes from the inventory's entry for it. An
    // item the inventory does not return is shown as an empty slot.
    const RoosterShopItem* equipped = _rooster->getAllocatedItem(itemSlot);
    if (const RoosterShopItem* owned = equipped ? InventorySystem::getInstance()->getUserItem(
                                                      static_cast<int>(equipped->getId()))
                                                : nullptr) {
        if ((icon = engine::Sprite::create(kIconFolder + owned->getIcon()))) {
            icon->setScale(kInventoryBottomIconScale);
            icon->setPosition(middle);
        }
    }
    // Covers an empty slot, an item not found in the inventory and an icon file that did not load.
    // The kind of placeholder follows from the tag, with armour for whatever is neither weapon nor
    // consumable.
    if (!icon) {
        const char* placeholder = tag == kWeaponTag       ? kWeaponPlaceholder
                                  : tag == kConsumableTag ? kConsumablePlaceholder
                                                          : kArmorPlaceholder;
        if ((icon = engine::Sprite::createWithSpriteFrameName(placeholder))) {
            icon->setPosition(middle - engine::Vec2(0, kPlaceholderDrop));
        }
    }
    // If the placeholder frame fails as well, the slot stays without a picture but still reacts to
    // taps.
    if (icon) {
        slot->addChild(icon);
    }
    // Pattern training uses only the weapons.
    if (_gameType == kPatternTrainingGameType && tag != kWeaponTag) {
        slot->setEnabled(false);
        slot->setBright(false);
        // Without cascading, the grey would tint only the slot and not the icon inside it.
        slot->setCascadeColorEnabled(true);
        slot->setColor(engine::Color3B::GRAY);
    }
}

// Null is stored as well: the row then keeps its last items, and updateRoosterSelectedItems does
// nothing until a rooster is set again.
void InventoryBottomPanel::changeRoosterData(RoosterData* rooster) {
    _rooster = rooster;
    if (rooster) {
        updateRoosterSelectedItems();
    }
}

// ---- main button ----------------------------------------------------------------------------

void InventoryBottomPanel::setButtonEnable(bool enabled) {
    if (_button) {
        _button->setEnabled(enabled);
    }
}

// Changes the look alone, whereas setButtonEnable decides whether the button takes touches; a
// dimmed button can still report a tap.
void InventoryBottomPanel::setFightButtonBright(bool bright) {
    if (_button) {
        _button->setBright(bright);
    }
}

// Without a button the answer is false, the same as for a dimmed one.
bool InventoryBottomPanel::getFightButtonIsBright() const {
    return _button && _button->isBright();
}

// Zero as long as there is no background.
engine::Size InventoryBottomPanel::getBackgroundSize() const {
    return _background ? _background->getContentSize() : engine::Size::ZERO;
}

int InventoryBottomPanel::getRaceMaxHp(Race race) {
    // Kept in a named local, so that a list handed out by reference stays alive while it is read.
    const ConfigValue value = GameConfigs::getInstance()->getConfig(kRaceMaxHpConfig);
    const ConfigValue::List& list = value.asList();
    // Races count from 1 and the list from 0: race 1 reads entry 0. With three entries, races 0
    // and 4 both give 0.
    return race >= 1 && race <= static_cast<int>(list.size()) ? list[race - 1].asInt() : 0;
}

// ---- touches --------------------------------------------------------------------------------

void InventoryBottomPanel::listen(engine::ui::Widget* widget, int tag) {
    // onTouch finds out what was tapped from this tag alone, so it must not be changed for other
    // purposes later.
    widget->setTag(tag);
    widget->setTouchEnabled(true);
    // The listener holds a plain pointer to the panel, so a widget passed in must not outlive it;
    // those made here are placed below the panel's background.
    widget->addTouchEventListener(
        [this](engine::Ref* sender, Widget::TouchEventType type) { onTouch(sender, type); });
}

void InventoryBottomPanel::onTouch(engine::Ref* sender, Widget::TouchEventType type) {
    // Only a touch that ends on the widget counts as a tap; its start, its moves and a cancelled
    // touch are ignored.
    if (type != Widget::TouchEventType::ENDED || !_callback) {
        return;
    }
    // A copy: the owner may rebuild this panel from the callback.
    const Callback callback = _callback;
    // The tag is read before the callback runs. Nothing may use the panel's members after this
    // call, since the panel may be gone by then.
    callback(static_cast<engine::Node*>(sender)->getTag());
}

}  // namespace Galdora
