/*
 * Lists the player's items for one tab in a scrolling table and puts them on or takes them off the
 * rooster at a touch. The tab and the filter choose the item groups, InventoryRows turns the
 * groups into header and item rows, and the table's data source methods draw whatever those rows
 * hold. So a change of tab or filter must rebuild the rows before the table reloads. A touched
 * card goes through the refusal checks, then changes the rooster, reloads the table in place and
 * tells the opener. The slider and the table follow each other through one shared scroll range.
 */
#include "game/roosters/barracks/inventory_panel.h"

#include <string>
#include <utility>

#include "game/core/data/core_hooks.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/sound_manager.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/popup_parts.h"
#include "game/core/ui/table_slider.h"
#include "game/roosters/rooster_shop_item.h"
#include "game/roosters/shop_system.h"
#include "game/roosters/widgets/inventory_bottom_panel.h"

namespace Galdora {

namespace {

using engine::ui::TableView;
using engine::ui::TableViewCell;
using engine::ui::TextureResType;
using engine::ui::Widget;

constexpr const char* kFilterFrame = "IPN_filterButton.png";
// The first number is the tab plus one, the second the look: 1 for a tab at rest, 2 for the
// selected one. The third tab, when selected, is IPN_3_2.png.
constexpr const char* kInventoryTabFrameFormat = "IPN_%d_%d.png";
constexpr const char* kScrollTrackFrame = "IPN_scrollBar2.png";
constexpr const char* kSliderBarFrame = "IPN_scrollBar3.png";
constexpr const char* kSliderBallFrame = "IPN_scrollBar1.png";
constexpr const char* kInventoryHeaderLineFrame = "IPN_hLine.png";
constexpr const char* kInventoryRarityIconFormat = "CA_Rarity_%d.png";
constexpr const char* kHeaderLineName = "header";

// Indexed by _filter: 0 groups the items by minimum level, 1 by rarity.
constexpr const char* kFilterKeys[] = {"INV_FILTER_0", "INV_FILTER_1"};
constexpr const char* kInventoryLevelKey = "ROOSTER_LEVEL";
constexpr const char* kRarityKeyFormat = "RARITY_%d";
constexpr const char* kNeedsRepairKey = "ITEM_NEEDS_REPAIR";
constexpr const char* kUnderRepairKey = "ITEM_UNDER_REPAIR";
constexpr const char* kRaceLockKey = "LOCK_RACE";
constexpr const char* kLevelLockKey = "LOCK_MINLEVEL";

constexpr const char* kConsumableSound = "NewUI/NU_ConsumablesUseSFX";
constexpr const char* kArmorSound = "NewUI/NU_ArmorUseSFX";
constexpr const char* kWeaponSound = "NewUI/NU_WeaponUseSFX";

const engine::Vec2 kFilterPosition(154.85f, 27.17f);
constexpr float kFilterTextSize = 8;
const engine::Vec2 kInventoryFirstTabPosition(155.8f, 159.58f);
constexpr float kInventoryTabStep = 25.733f;
const engine::Vec2 kTablePosition(76.4f, 16.38f);
const engine::Vec2 kScrollPosition(10, 85.77f);
constexpr float kInventoryScrollRotation = 90;
constexpr int kScrollTrackZ = 35;
constexpr int kInventorySliderZ = 40;
constexpr float kCellWidth = 120;

const engine::Vec2 kInventoryPanelLevelTextPosition(6, 12);
const engine::Vec2 kInventoryRarityIconPosition(12.58f, 10);
constexpr float kInventoryRarityIconScale = 0.7f;
const engine::Vec2 kInventoryRarityTextPosition(26, 12);
constexpr float kHeaderTextSize = 11;
const engine::Color3B kHeaderTextColor(166, 201, 231);
constexpr float kDimmedOpacity = 128;

// Catalogue type and subtype of each tab; any other tab lists weapons.
std::pair<ShopItemType, int> tabItems(int tab) {
    // Armour is spread over three tabs by subtype; the consumable and weapon tabs pass -1 in place
    // of a subtype.
    switch (tab) {
        case InventoryPanel::Helmet:
            return {ShopItemType::Armor, static_cast<int>(ShopItemSubType::FirstArmor)};
        case InventoryPanel::Armor:
            return {ShopItemType::Armor, static_cast<int>(ShopItemSubType::SecondArmor)};
        case InventoryPanel::Shield:
            return {ShopItemType::Armor, static_cast<int>(ShopItemSubType::ThirdArmor)};
        case InventoryPanel::Consumable:
            return {ShopItemType::Consumable, -1};
        default:
            return {ShopItemType::Weapon, -1};
    }
}

// Only these four keys are turned into icon and text names; showHeader gives a group with another
// key no caption.
bool isRarity(int key) {
    return key == 1 || key == 2 || key == 4 || key == 8;
}

}  // namespace

// ---- rows -----------------------------------------------------------------------------------

InventoryRows InventoryRows::build(const InventorySystem::ItemsByKey& groups) {
    // Each group gives a header row and then rows of up to kColumns items. With two columns and
    // three items: row 0 is the header, row 1 holds items 0 and 1, row 2 holds item 2, and row 3
    // is opened as a further item row. The next group's header overwrites row 3; after the last
    // group it stays as an empty row, which the table draws blank and height() counts.
    InventoryRows rows;
    int row = 0;
    for (const auto& [key, items] : groups) {
        // An empty group gets no header either.
        if (items.empty()) {
            continue;
        }
        rows.kinds[row++] = {Header, key};
        rows.kinds[row] = {Items, key};
        for (size_t i = 0; i < items.size(); ++i) {
            rows.items[row].push_back(static_cast<int>(items[i]->getId()));
            // True at the last column and at the last item, so a group that ends on a full row
            // opens just one further row.
            if (i % kColumns == kColumns - 1 || i + 1 == items.size()) {
                rows.kinds[++row] = {Items, key};
            }
        }
    }
    return rows;
}

float InventoryRows::height() const {
    // Must use the same two heights as tableCellSizeForIndex, or the scroll range no longer fits
    // the table's real content.
    float height = 0;
    for (const auto& [row, kind] : kinds) {
        height += kind.first == Header ? kHeaderHeight : kItemRowHeight;
    }
    return height;
}

// ---- building -------------------------------------------------------------------------------

InventoryPanel* InventoryPanel::create(int tab, RoosterData* rooster, CloseCallback onClose,
                                       DoneCallback onDone, ItemChangeCallback onItemChange,
                                       int gameType) {
    return engine::createRef(new InventoryPanel(), [&](InventoryPanel* panel) {
        return panel->init(tab, rooster, std::move(onClose), std::move(onDone),
                           std::move(onItemChange), gameType);
    });
}

InventoryPanel::~InventoryPanel() {
    // The table is a child and may outlive this panel in the release pool.
    if (_table) {
        _table->setDataSource(nullptr);
        _table->setDelegate(nullptr);
    }
}

bool InventoryPanel::init(int tab, RoosterData* rooster, CloseCallback onClose, DoneCallback onDone,
                          ItemChangeCallback onItemChange, int gameType) {
    // Another tab than the requested one, so that the change below runs.
    _currentTab = tab == Helmet ? Armor : Helmet;
    // The opposite of the opening filter: filterCallback at the end of init turns it to 0, so the
    // panel opens grouped by level.
    _filter = 1;
    // True means that the next weapon goes to the first slot when both slots are free or both are
    // filled.
    _weaponSlotSwitch = true;
    // Must be set before the base init, which calls setTabIcons, and that asks isPatternTraining.
    _gameType = gameType;
    _onItemChange = std::move(onItemChange);
    // The sheets of the cards and the rarity icons, before the base builds the tabs.
    PopupParts::loadSheets({"Arsenal", "CommonAssets"});
    // The base comes first because createTable adds its parts to the background that the base
    // makes.
    if (!InventoryBase::init(true, false, rooster, std::move(onClose), std::move(onDone)) ||
        !createTable()) {
        return false;
    }
    changeTab(tab);
    filterCallback(_filterButton, Widget::TouchEventType::ENDED);
    for (int i = 0; i < kTabCount; ++i) {
        _enabledTabs[i] = true;
    }
    return true;
}

bool InventoryPanel::setButtons() {
    _filterButton = engine::ui::Button::create(kFilterFrame, {}, {}, TextureResType::PLIST);
    if (!_filterButton) {
        return false;
    }
    const engine::Size size = _filterButton->getContentSize();
    // A caption wider than the button (the button stands at the screen's right edge) wraps.
    _filterLabel = gdLabel::createByKey(kFilterKeys[0], kFilterTextSize,
                                        engine::Size(size.width, 0), engine::TextHAlignment::CENTER,
                                        engine::TextVAlignment::CENTER, LabelStyle::SecondPlain);
    if (!_filterLabel) {
        return false;
    }
    _filterButton->setPosition(kFilterPosition);
    _filterButton->addTouchEventListener(
        [this](engine::Ref* sender, Widget::TouchEventType type) { filterCallback(sender, type); });
    _filterLabel->setColor(engine::Color3B::WHITE);
    _filterLabel->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    _filterButton->addChild(_filterLabel);
    getBackground()->addChild(_filterButton);
    return true;
}

bool InventoryPanel::setTabIcons() {
    for (int tab = 0; tab < kTabCount; ++tab) {
        // _currentTab is not yet the requested tab at this point; changeTab redraws the looks at
        // the end of init.
        const int look = tab == _currentTab ? 2 : 1;
        const engine::Vec2 position =
            kInventoryFirstTabPosition - engine::Vec2(0, kInventoryTabStep * tab);
        engine::ui::Button* button = addTabButton(
            GameHelpers::formatLocalized(kInventoryTabFrameFormat, tab + 1, look), tab, position);
        if (!button) {
            return false;
        }
        // The tabs are dimmed and disabled here, and tabCallback refuses as well. The filter
        // button stays in use.
        if (isPatternTraining()) {
            button->setEnabled(false);
            button->setOpacity(kDimmedOpacity);
        }
    }
    return true;
}

bool InventoryPanel::createTable() {
    _tableFrame = engine::ui::Layout::create();
    _table = TableView::create(this, engine::Size(kTableWidth, kTableHeight));
    _slider = engine::ui::Slider::create();
    auto* track = engine::Sprite::createWithSpriteFrameName(kScrollTrackFrame);
    if (!_tableFrame || !_table || !_slider || !track ||
        !_slider->loadBarTexture(kSliderBarFrame, TextureResType::PLIST) ||
        !_slider->loadSlidBallTextures(kSliderBallFrame, {}, {}, TextureResType::PLIST) ||
        !_slider->loadProgressBarTexture(kSliderBarFrame, TextureResType::PLIST)) {
        // Nothing has a parent yet, so these objects may be freed soon. Cleared pointers keep the
        // destructor and the scroll code from using them.
        _table = nullptr;
        _slider = nullptr;
        return false;
    }
    // Cuts off rows that have scrolled past the window, which would otherwise be drawn over the
    // rest of the panel.
    _tableFrame->setClippingEnabled(true);
    _tableFrame->setContentSize(engine::Size(kTableWidth, kTableHeight));
    _tableFrame->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_BOTTOM);
    _tableFrame->setPosition(kTablePosition);
    getBackground()->addChild(_tableFrame);
    _table->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    // Row 0 is at the top, so a header, which has a lower row number than its items, stands above
    // them.
    _table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    _table->setPosition(engine::Vec2::ZERO);
    _table->setDelegate(this);
    _tableFrame->addChild(_table);

    track->setPosition(kScrollPosition);
    // The slider is a horizontal control turned by 90 degrees; track and slider share place and
    // rotation so that they lie on each other, the slider in front.
    track->setRotation(kInventoryScrollRotation);
    getBackground()->addChild(track, kScrollTrackZ);
    _slider->setPosition(kScrollPosition);
    _slider->setRotation(kInventoryScrollRotation);
    _slider->setZoomScale(0);
    // The same bound is passed to TableSlider in both directions; if the two differed, the ball
    // and the table would disagree.
    _slider->setMaxPercent(kSliderMaxPercent);
    _slider->setTouchEnabled(true);
    _slider->addEventListener([this](engine::Ref* sender, engine::ui::Slider::EventType type) {
        sliderCallback(sender, type);
    });
    getBackground()->addChild(_slider, kInventorySliderZ);
    return true;
}

bool InventoryPanel::isPatternTraining() const {
    return _gameType == InventoryBottomPanel::kPatternTrainingGameType;
}

// ---- tabs and filter ------------------------------------------------------------------------

void InventoryPanel::updateTabs() {
    for (engine::ui::Button* button : getTabButtons()) {
        const int tab = button->getTag();
        button->loadTextureNormal(GameHelpers::formatLocalized(kInventoryTabFrameFormat, tab + 1,
                                                               tab == _currentTab ? 2 : 1),
                                  TextureResType::PLIST);
    }
}

void InventoryPanel::tabCallback(engine::Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED || isPatternTraining()) {
        return;
    }
    // The tag given by addTabButton is the tab number.
    if (auto* button = dynamic_cast<engine::Node*>(sender)) {
        changeTab(button->getTag());
    }
}

void InventoryPanel::changeTab(int tab) {
    // The selected tab is skipped, so touching it again neither rebuilds the list nor loses the
    // scroll position.
    if (tab == _currentTab || !isTabEnable(tab)) {
        return;
    }
    // Set before the two updates, because both read it.
    _currentTab = tab;
    updateTabs();
    updateInventoryItems(false);
}

void InventoryPanel::setTabEnable(int tab, bool enabled) {
    _enabledTabs[tab] = enabled;
    // Only switching off the tab on show needs more work: the panel moves to the lowest enabled
    // tab, and closes when none is left.
    if (enabled || tab != _currentTab) {
        return;
    }
    for (int other = 0; other < kTabCount; ++other) {
        if (other != tab && isTabEnable(other)) {
            changeTab(other);
            return;
        }
    }
    // closeThis and not popThis, so the panel leaves without calling _onDone.
    closeThis();
}

bool InventoryPanel::isTabEnable(int tab) {
    // emplace adds true only when the tab has no entry, and otherwise returns the stored value. A
    // tab that was never set therefore counts as enabled and is recorded as such, which is why the
    // method is not const.
    return _enabledTabs.emplace(tab, true).first->second;
}

void InventoryPanel::filterCallback(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED || !_filterLabel) {
        return;
    }
    // Anything but 1 becomes 1, so the two groupings alternate. init relies on this by calling the
    // method once.
    _filter = _filter == 1 ? 0 : 1;
    _filterLabel->setStringByKey(kFilterKeys[_filter]);
    updateInventoryItems(false);
}

// ---- closing --------------------------------------------------------------------------------

void InventoryPanel::popThis() {
    // A second touch outside during the slide ends here, so the opener is not asked to save twice.
    if (isClosing()) {
        return;
    }
    if (_onDone) {
        // A copy: the opener may forget this panel from the callback.
        DoneCallback onDone = _onDone;
        onDone(true);
    }
    // The opener has been told by now, while the panel is still in place; the slide follows, and
    // the close callback comes after it.
    closeThis();
}

void InventoryPanel::refreshPopup() {
    LayerExtension::refreshPopup();
    // The offset is kept, so the player stays at the same place in the list after a refresh.
    updateInventoryItems(true);
    if (RoosterData* rooster = getRooster()) {
        rooster->validateAssignedItems();
    }
    // After the validation, so that the opener sees the rooster with its items already checked.
    if (_onItemChange) {
        _onItemChange();
    }
}

// ---- rows and cells -------------------------------------------------------------------------

void InventoryPanel::updateInventoryItems(bool keepOffset) {
    const auto [type, subType] = tabItems(_currentTab);
    InventorySystem* inventory = InventorySystem::getInstance();
    // The rows are replaced before the reload below, because the table asks for count, size and
    // content from them.
    _rows =
        InventoryRows::build(_filter == 1 ? inventory->getAllItemsGroupedByRarity(type, subType)
                                          : inventory->getAllItemsGroupedByMinLevel(type, subType));
    updateTableData(keepOffset);
    // The distance the content can travel: rows 400 high in a window of 150 give 250. It is zero
    // or negative when everything fits.
    _scrollRange = _rows.height() - kTableHeight;
    if (_table) {
        // Called by hand because a scroll reported during the reload would have used the old
        // range; this places the slider by the new one.
        scrollViewDidScroll(_table);
    }
}

void InventoryPanel::updateTableData(bool keepOffset) {
    if (!_table) {
        return;
    }
    // Read before the reload, which may move the content. Changes of tab or filter do not restore
    // it, since their rows are different ones.
    const engine::Vec2 offset = _table->getContentOffset();
    _table->reloadData();
    if (keepOffset) {
        _table->setContentOffset(offset, false);
    }
}

long InventoryPanel::numberOfCellsInTableView(TableView*) {
    return _rows.count();
}

engine::Size InventoryPanel::tableCellSizeForIndex(TableView*, long idx) {
    // A row without an entry gets the height of an item row.
    const auto it = _rows.kinds.find(static_cast<int>(idx));
    const bool header = it != _rows.kinds.end() && it->second.first == InventoryRows::Header;
    return engine::Size(kCellWidth,
                        header ? InventoryRows::kHeaderHeight : InventoryRows::kItemRowHeight);
}

TableViewCell* InventoryPanel::tableCellAtIndex(TableView* table, long idx) {
    TableViewCell* cell = table->dequeueCell();
    if (!cell) {
        cell = TableViewCell::create();
        if (!cell) {
            return nullptr;
        }
        // A new cell gets a full set of cards and a header node, so it can later be reused for
        // either kind of row.
        for (int column = 0; column < InventoryRows::kColumns; ++column) {
            InventoryCell* card =
                InventoryCell::create([this](InventoryCell* touched) { itemCallback(touched); },
                                      [this](int itemId) { infoCallback(itemId); });
            if (card) {
                card->setTag(kFirstCellTag + column);
                cell->addChild(card);
            }
        }
        if (auto* header = engine::Node::create()) {
            header->setTag(kHeaderTag);
            cell->addChild(header);
        }
    }
    // A reused cell still shows its former row, so everything is hidden first and the code below
    // shows only what this row fills. The loop needs the header's tag to come after those of the
    // cards.
    for (int tag = kFirstCellTag; tag <= kHeaderTag; ++tag) {
        if (engine::Node* child = cell->getChildByTag(tag)) {
            child->setVisible(false);
        }
    }
    const auto kind = _rows.kinds.find(static_cast<int>(idx));
    if (kind == _rows.kinds.end()) {
        return cell;
    }
    if (kind->second.first == InventoryRows::Header) {
        showHeader(cell->getChildByTag(kHeaderTag), kind->second.second);
        return cell;
    }
    const auto items = _rows.items.find(static_cast<int>(idx));
    // The empty row after the last group ends here and stays blank.
    if (items == _rows.items.end()) {
        return cell;
    }
    const ShopSystem* shop = ShopSystem::getInstance();
    for (size_t column = 0; column < items->second.size(); ++column) {
        auto* card = dynamic_cast<InventoryCell*>(
            cell->getChildByTag(kFirstCellTag + static_cast<int>(column)));
        const int id = items->second[column];
        RoosterShopItem* item = shop->getItemById<RoosterShopItem>(id);
        // A column stays hidden when its card could not be made, the id is not in the catalogue or
        // the card fails to build its parts.
        if (card && item &&
            card->updateItem(item, static_cast<int>(column), getIsLockItem(item),
                             getItemCellStatus(id))) {
            card->setVisible(true);
        }
    }
    return cell;
}

void InventoryPanel::showHeader(engine::Node* header, int key) {
    if (!header) {
        return;
    }
    // The node is reused with its cell, so the line, icon and text of the former group have to go.
    header->removeAllChildren();
    header->setVisible(true);
    if (auto* line = engine::Sprite::createWithSpriteFrameName(kInventoryHeaderLineFrame)) {
        line->setName(kHeaderLineName);
        line->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_TOP);
        line->setPosition(engine::Vec2(kCellWidth / 2, InventoryRows::kHeaderHeight));
        header->addChild(line);
    }
    std::string text;
    engine::Vec2 textPosition = kInventoryPanelLevelTextPosition;
    GameOptions* options = GameOptions::getInstance();
    // The key is a minimum level under filter 0 and a rarity under filter 1. For levels the
    // localized string is itself the format that takes the key.
    if (_filter == 0) {
        text = GameHelpers::formatLocalized(
            options->getLocalizedString(std::string(kInventoryLevelKey)), key);
    } else if (isRarity(key)) {
        auto* icon = engine::Sprite::createWithSpriteFrameName(
            GameHelpers::formatLocalized(kInventoryRarityIconFormat, key));
        if (icon) {
            icon->setPosition(kInventoryRarityIconPosition);
            icon->setScale(kInventoryRarityIconScale);
            header->addChild(icon);
        }
        text = options->getLocalizedString(GameHelpers::formatLocalized(kRarityKeyFormat, key));
        // Moved from x 6 to x 26 to leave room for the icon.
        textPosition = kInventoryRarityTextPosition;
    } else {
        return;
    }
    if (gdLabel* label = gdLabel::create(text, kHeaderTextSize, LabelStyle::FirstPlain)) {
        label->setColor(kHeaderTextColor);
        label->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
        label->setPosition(textPosition);
        header->addChild(label);
    }
}

bool InventoryPanel::getIsLockItem(const RoosterShopItem* item) const {
    const RoosterData* rooster = getRooster();
    const Race race = item->getRaceRestriction();
    // An item of level 5 is open to a player of level 5 and locked at level 4. Race 0 means no
    // restriction. itemCallback tests the same two conditions, so a change here belongs there too;
    // the lock only marks the card, and a touch still gets through to be refused with a message.
    return item->getMinLevel() > UserSystem::getInstance()->level ||
           (race != 0 && rooster && race != rooster->getRace());
}

bool InventoryPanel::getIsItemAssigned(int itemId) const {
    const RoosterData* rooster = getRooster();
    if (!rooster) {
        return false;
    }
    InventorySystem* inventory = InventorySystem::getInstance();
    for (int slotId : rooster->getAssignedItems()) {
        // Id 0 is an empty slot. An assigned id that the inventory does not return is not counted.
        const RoosterShopItem* owned = slotId == 0 ? nullptr : inventory->getUserItem(slotId);
        if (owned && owned->getId() == itemId) {
            return true;
        }
    }
    return false;
}

InventoryCell::InventoryCellStatus InventoryPanel::getItemCellStatus(int itemId) const {
    InventorySystem* inventory = InventorySystem::getInstance();
    if (!inventory->getInvetoryItemData(itemId)) {
        return InventoryCell::Nothing;
    }
    // The repair state goes before the assignment, so an equipped item that is broken shows the
    // broken mark and not the equipped one.
    switch (inventory->getRepairState(itemId)) {
        case RepairState::Broken:
            return InventoryCell::Broken;
        case RepairState::Repairing:
            return InventoryCell::UnderRepair;
        default:
            return getIsItemAssigned(itemId) ? InventoryCell::Assigned : InventoryCell::Nothing;
    }
}

// ---- assigning ------------------------------------------------------------------------------

void InventoryPanel::itemCallback(InventoryCell* cell) {
    RoosterData* rooster = getRooster();
    if (!cell || !rooster || !_table || !cell->getItem()) {
        return;
    }
    const int id = static_cast<int>(cell->getItem()->getId());
    RoosterShopItem* item = ShopSystem::getInstance()->getItemById<RoosterShopItem>(id);
    InventorySystem* inventory = InventorySystem::getInstance();
    // Only an owned item that is still in the catalogue goes further.
    if (id == -1 || !item || !inventory->getInvetoryItemData(id)) {
        return;
    }
    if (_currentTab != Weapon) {
        cell->changeItemAssign(false);
    }
    // Refusals, in this order.
    const RepairState repair = inventory->getRepairState(id);
    // The first match wins: a broken item that is also above the player's level gives only the
    // repair message. The check stands before the switch, so it bars taking an item off as well as
    // putting it on.
    const char* refusal = nullptr;
    if (repair == RepairState::Broken) {
        refusal = kNeedsRepairKey;
    } else if (repair == RepairState::Repairing) {
        refusal = kUnderRepairKey;
    } else if (item->getRaceRestriction() != 0 &&
               item->getRaceRestriction() != rooster->getRace()) {
        refusal = kRaceLockKey;
    } else if (item->getMinLevel() > UserSystem::getInstance()->level) {
        refusal = kLevelLockKey;
    }
    if (refusal) {
        CoreHooks::get().showError(GameOptions::getInstance()->getLocalizedString(refusal));
        return;
    }

    bool changed = false;
    switch (item->getType()) {
        case ShopItemType::Consumable:
            // A touch on the equipped consumable takes it off; another one replaces it only on the
            // consumable tab.
            if (rooster->getAssignedItemId(RoosterItemSlot::Consumable) == id) {
                rooster->unassignItem(RoosterItemSlot::Consumable);
                changed = true;
            } else if (_currentTab == Consumable) {
                rooster->assignItem(item, RoosterItemSlot::Consumable);
                SoundManager::playSound(kConsumableSound);
                changed = true;
            }
            break;
        case ShopItemType::Armor: {
            const auto slot = static_cast<RoosterItemSlot>(item->getRoosterSlotIndex(true));
            // Read before the slot is emptied, because afterwards the item would never count as
            // held and a touch could not take it off.
            const bool held = rooster->getAssignedItemId(slot) == id;
            // Empties the slot in both cases: a touch on the worn piece stops here, and another
            // piece then takes the free slot.
            rooster->unassignItem(slot);
            if (!held) {
                rooster->assignItem(item, slot);
                SoundManager::playSound(kArmorSound);
            }
            changed = true;
            break;
        }
        case ShopItemType::Weapon:
            changed = assignWeapon(item, cell);
            break;
        default:
            break;
    }
    if (changed) {
        // The whole table is reloaded since another card, that of the replaced item, may lose its
        // mark. The touched cell can show a different item afterwards, so it is not used again.
        updateTableData(true);
        if (_onItemChange) {
            _onItemChange();
        }
    }
}

// Returns true when the rooster changed. Starting with both slots free and the switch true, weapon
// A goes to the first slot and B to the second; C then replaces A, and D replaces B.
bool InventoryPanel::assignWeapon(RoosterShopItem* item, InventoryCell* cell) {
    RoosterData* rooster = getRooster();
    const int id = static_cast<int>(item->getId());
    const bool firstFilled = rooster->getAssignedItemId(RoosterItemSlot::FirstWeapon) != 0;
    const bool secondFilled = rooster->getAssignedItemId(RoosterItemSlot::SecondWeapon) != 0;
    // A free slot is filled first; with both filled or both free the slots alternate.
    if (firstFilled != secondFilled) {
        // Only the second slot filled gives true, the first slot; only the first filled gives
        // false, the second.
        _weaponSlotSwitch = secondFilled;
    }
    const RoosterItemSlot target =
        _weaponSlotSwitch ? RoosterItemSlot::FirstWeapon : RoosterItemSlot::SecondWeapon;
    const RoosterItemSlot other =
        _weaponSlotSwitch ? RoosterItemSlot::SecondWeapon : RoosterItemSlot::FirstWeapon;
    if (rooster->getAssignedItemId(target) == id) {
        rooster->unassignItem(target);
        return true;
    }
    // Both slots are searched before anything is put on, so a touch on an equipped weapon takes it
    // off wherever it is and does not place it twice.
    if (rooster->getAssignedItemId(other) == id) {
        rooster->unassignItem(other);
        return true;
    }
    if (_currentTab != Weapon) {
        return false;
    }
    rooster->assignItem(item, target);
    // Points to the slot that was not just used, for the next weapon.
    _weaponSlotSwitch = target == RoosterItemSlot::SecondWeapon;
    cell->changeItemAssign(false);
    SoundManager::playSound(kWeaponSound);
    return true;
}

void InventoryPanel::infoCallback(int itemId) {
    // Also stops the -1 that a card without an item sends, as long as no owned item has that id.
    if (InventorySystem::getInstance()->getUserItem(itemId)) {
        ScreenOpeners::get().repairPanel(this, itemId);
    }
}

// ---- scrolling ------------------------------------------------------------------------------

void InventoryPanel::sliderCallback(engine::Ref*, engine::ui::Slider::EventType type) {
    if (type == engine::ui::Slider::EventType::ON_PERCENTAGE_CHANGED) {
        // The ball moves the table here; scrollViewDidScroll does the reverse and moves the ball
        // when the table is dragged.
        TableSlider::scrollTable(_table, _slider, _scrollRange, kSliderMaxPercent);
    }
}

void InventoryPanel::scrollViewDidScroll(TableView* table) {
    TableSlider::followTable(table, _slider, _scrollRange, kSliderMaxPercent);
}

}  // namespace Galdora
