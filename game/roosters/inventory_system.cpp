/*
 * Holds the player's owned items in memory and derives from them what is owned, usable, worn,
 * under repair or ready to upgrade. Each record stores only numbers (level, cards, uses left,
 * repair end); names, limits and prices are fetched from ShopSystem's catalogue at each call, so
 * the catalogue must be loaded before these answers mean anything. init() fills the record map and
 * starts a one-second timer, which compares each record's freshly computed repair state with the
 * stored one to notice a finished repair. The list and group queries share one pass that pairs
 * visible owned items with their records, then filter, sort or group the result.
 */
#include "game/roosters/inventory_system.h"

#include <algorithm>

#include "engine/events/event_dispatcher.h"
#include "engine/runtime/director.h"
#include "engine/runtime/scheduler.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/outside_number.h"
#include "game/core/data/parser_helper.h"
#include "game/core/screens/request_hooks.h"
#include "game/core/services/game_analytics_helper.h"
#include "game/core/services/user_system.h"
#include "game/roosters/json_reading.h"
#include "game/roosters/rooster_shop_item.h"
#include "game/roosters/rooster_system.h"
#include "game/roosters/shop_system.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;

// The function-local static is built on first use and gives getInstance() and destroyInstance()
// the same slot. After a destroy, the next getInstance() fills it with a new object that has no
// records until init() runs.
std::unique_ptr<InventorySystem>& inventorySystemInstanceSlot() {
    static std::unique_ptr<InventorySystem> instance;
    return instance;
}

ShopSystem* shop() {
    return ShopSystem::getInstance();
}

// The catalogue item a record of the given level owns for an id: the item itself at level 1
// when the id is its class's base, else the base item's member at that level.
RoosterShopItem* ownedMember(int itemId, int level) {
    RoosterShopItem* item = shop()->getItemById<RoosterShopItem>(itemId);
    if (!item) {
        return nullptr;
    }
    // Level 1 of the base id needs no class lookup. Any other id, even at level 1, goes through
    // its base, because only the base is asked which id sits at a given level: with level 3, the
    // id leads to its base, the base gives the id of member 3, and that id gives the item.
    if (level == 1 && itemId == item->getBaseItemId()) {
        return item;
    }
    const RoosterShopItem* base = shop()->getItemById<RoosterShopItem>(item->getBaseItemId());
    return base ? shop()->getItemById<RoosterShopItem>(base->getItemFromClass(level)) : nullptr;
}

// Only consumables are hidden when used up; armour and other items stay listed with no uses left,
// so they can still be shown for repair.
bool withUsesLeft(const InventoryItemData& record, const RoosterShopItem& item) {
    return !item.isOfType(ShopItemType::Consumable) || record.getHasUseCountLeft();
}

// Armour is filtered by subtype; other types are not.
bool matchesType(const RoosterShopItem& item, ShopItemType type, int subType) {
    return item.isOfType(type) && (type != ShopItemType::Armor || item.getSubType() == subType);
}

}  // namespace

bool InventoryItemData::initWithJson(const Json& entry) {
    // All five values are read into locals before a field is assigned, so a read that stops
    // partway leaves the record as it was. The entry is positional: id, level, uses left, cards,
    // repair end.
    return readsWithoutError([&] {
        const int itemId = ParserHelper::getArrayItem<int>(entry, 0);
        const int level = ParserHelper::getArrayItem<int>(entry, 1);
        const int uses = ParserHelper::getArrayItem<int>(entry, 2);
        const int cards = ParserHelper::getArrayItem<int>(entry, 3);
        const int64_t repairEnd = ParserHelper::getArrayItem<long long>(entry, 4);
        _itemId = itemId;
        _level = level;
        _remainingUses = uses;
        _cards = cards;
        _repairEndTime = repairEnd;
        _repairState = RepairState::None;
        _newFlag = false;
    });
}

void InventoryItemData::initWithCount(int itemId, int cards) {
    const RoosterShopItem* item = shop()->getItemById<RoosterShopItem>(itemId);
    _itemId = itemId;
    _level = 1;
    // A new record starts with the full uses of the item passed in, or none when the catalogue
    // doesn't know the id.
    _remainingUses = item ? item->getMaxUses() : 0;
    _cards = cards;
    _repairEndTime = 0;
    _repairState = RepairState::None;
    _newFlag = false;
}

RoosterShopItem* InventoryItemData::getOwnedItem() const {
    return ownedMember(_itemId, _level);
}

// Derives the state from uses left and repair end; nothing is stored here. With 10 full uses: 10
// left and an end still ahead is Repairing, 10 left and no end ahead is Ready, 4 left with no end
// ahead is Worn, 0 left is Broken. Items without a use limit never wear and give None, as does an
// unknown item.
RepairState InventoryItemData::computeRepairState() const {
    const RoosterShopItem* owned = getOwnedItem();
    if (!owned || owned->getMaxUses() <= 0) {
        return RepairState::None;
    }
    const int full = owned->getMaxUses();
    const int64_t now = UserSystem::getInstance()->getNowTime();
    // Full uses don't mean usable yet: repairItem() refills the uses at the start of a repair, so
    // the end time alone separates Repairing from Ready.
    if (_remainingUses == full) {
        return _repairEndTime > now ? RepairState::Repairing : RepairState::Ready;
    }
    if (_repairEndTime <= now && _remainingUses >= 1 && _remainingUses < full) {
        return RepairState::Worn;
    }
    if (_remainingUses <= 0) {
        return RepairState::Broken;
    }
    return RepairState::None;
}

// Clamped at zero: 3 uses less 5 leaves 0, which lets callers test for exactly zero.
void InventoryItemData::decreaseRemainingCount(int uses) {
    _remainingUses = std::max(0, _remainingUses - uses);
}

int InventoryItemData::getItemUseCount() const {
    const RoosterShopItem* owned = getOwnedItem();
    return owned ? owned->getMaxUses() - _remainingUses : 0;
}

// Priced by wear: with 20 full uses, 14 left and 5 gold per use, the cost is 6 * 5 = 30. An
// unknown item costs 0.
int InventoryItemData::getRepairTotalCost() const {
    const RoosterShopItem* owned = getOwnedItem();
    return owned ? getItemUseCount() * owned->getRepairGoldPerUse() : 0;
}

int InventoryItemData::getRepairTotalTime() const {
    const RoosterShopItem* owned = getOwnedItem();
    return owned ? getItemUseCount() * owned->getRepairSecondsPerUse() : 0;
}

void InventoryItemData::repairItem(int64_t seconds) {
    const RoosterShopItem* owned = getOwnedItem();
    if (!owned) {
        return;
    }
    // The uses are refilled at once and the end time marks the wait. At time 1000 with 60 seconds,
    // the end is 1060 and the state is Repairing until the clock reaches 1060; with 0 seconds the
    // end is 0 and the item is Ready immediately.
    _remainingUses = owned->getMaxUses();
    _repairEndTime =
        seconds != 0 ? OutsideNumber::add(UserSystem::getInstance()->getNowTime(), seconds) : 0;
}

int64_t InventoryItemData::getRepairRemainingTime() const {
    return OutsideNumber::subtract(_repairEndTime, UserSystem::getInstance()->getNowTime());
}

RoosterShopItem* InventoryItemData::getNextItem() const {
    return ownedMember(_itemId, _level + 1);
}

RoosterShopItem* InventoryItemData::upgrade() {
    const RoosterShopItem* owned = getOwnedItem();
    // Null means nothing changed, whether the item is unknown, the cards are too few or no next
    // member exists.
    if (!owned || _cards < owned->getCardsToUpgrade()) {
        return nullptr;
    }
    // Without a next member (an older catalogue) nothing changes, so the item stays usable.
    RoosterShopItem* next = getNextItem();
    if (!next) {
        return nullptr;
    }
    ++_level;
    // The price is that of the member being left, fetched before the level rose; asking
    // getOwnedItem() again here would give the next member's price. With 12 cards and a price of
    // 10, 2 cards remain.
    _cards -= owned->getCardsToUpgrade();
    _repairEndTime = 0;
    // An upgrade also restores the item: uses are set to the new member's maximum, and any wear or
    // running repair is dropped.
    _remainingUses = next->getMaxUses();
    _repairState = RepairState::None;
    return next;
}

InventorySystem* InventorySystem::getInstance() {
    auto& instance = inventorySystemInstanceSlot();
    if (!instance) {
        instance.reset(new InventorySystem());
    }
    return instance.get();
}

void InventorySystem::destroyInstance() {
    inventorySystemInstanceSlot().reset();
}

InventorySystem::~InventorySystem() {
    // The timer's callback holds a raw pointer to this object, so it has to be removed before the
    // object goes. The static slot may be destroyed at program exit, when the director can already
    // be gone, hence the check.
    if (engine::Director::hasInstance()) {
        engine::Director::getInstance()->getScheduler()->unschedule(kTimerKey, this);
    }
}

bool InventorySystem::init(const Json& data) {
    // Old records are dropped before the data is checked, so a failed init() leaves the inventory
    // empty rather than stale.
    _records.clear();
    if (!data.IsObject() || !data.HasMember("inventories")) {
        return false;
    }
    const Json& entries = data["inventories"];
    for (unsigned i = 0; i < ParserHelper::getArraySize(entries); ++i) {
        auto record = std::make_unique<InventoryItemData>();
        // An unreadable entry is skipped and the rest still load. When an id occurs twice, emplace
        // keeps the first record.
        if (record->initWithJson(entries[i])) {
            const int id = record->getItemId();
            _records.emplace(id, std::move(record));
        }
    }
    engine::Director::getInstance()->getScheduler()->schedule([this](float) { oneSecondUpdate(); },
                                                              this, 1.0f, false, kTimerKey);
    return true;
}

void InventorySystem::purge() {
    // The timer keeps running; its ticks find nothing to do until records are added again.
    _records.clear();
}

InventoryItemData* InventorySystem::getInvetoryItemData(int itemId) const {
    const RoosterShopItem* item = shop()->getItemById<RoosterShopItem>(itemId);
    if (!item) {
        return nullptr;
    }
    // Records are looked up by the base id, so the id of any member of a class reaches the same
    // record. A record stored under another key would not be found here.
    const auto it = _records.find(item->getBaseItemId());
    return it == _records.end() ? nullptr : it->second.get();
}

RoosterShopItem* InventorySystem::getUserItem(int itemId) const {
    const InventoryItemData* record = getInvetoryItemData(itemId);
    return record ? ownedMember(itemId, record->getLevel()) : nullptr;
}

// Returns the card count before and after, for showing the gain: 3 cards plus 5 gives {3, 8}, and
// a first grant of 5 gives {0, 5}. Only a first grant sets the new flag.
std::pair<int, int> InventorySystem::addItemCount(int itemId, int cards) {
    std::pair<int, int> counts;
    InventoryItemData* record = getUserHasItem(itemId) ? getInvetoryItemData(itemId) : nullptr;
    if (record) {
        counts = {record->getCards(), record->getCards() + cards};
        record->setCards(counts.second);
    } else {
        auto created = std::make_unique<InventoryItemData>();
        created->initWithCount(itemId, cards);
        created->setNewFlag(true);
        _records[itemId] = std::move(created);
        counts = {0, cards};
    }
    GameAnalyticsHelper::getInstance()->cardsResourceEvent(itemId, cards);
    return counts;
}

// Returns the uses before and after. Unlike addItemCount(), a record created here is not flagged
// as new and no analytics event is sent.
std::pair<int, int> InventorySystem::addRemainingCount(int itemId, int uses) {
    InventoryItemData* record = getUserHasItem(itemId) ? getInvetoryItemData(itemId) : nullptr;
    if (record) {
        const int before = record->getRemainingUses();
        record->setRemainingUses(before + uses);
        return {before, before + uses};
    }
    auto created = std::make_unique<InventoryItemData>();
    created->initWithCount(itemId, uses);
    created->setRemainingUses(uses);
    _records[itemId] = std::move(created);
    return {0, uses};
}

void InventorySystem::decreaseRemainingCountForItems(const std::vector<int>& itemIds, int uses) {
    auto* roosters = RoosterSystem::getInstance();
    for (int id : itemIds) {
        InventoryItemData* record = getInvetoryItemData(id);
        if (!record) {
            continue;
        }
        record->decreaseRemainingCount(uses);
        // An item with no uses left is taken off all of the user's roosters, not just the one that
        // used it last.
        if (record->getRemainingUses() == 0) {
            for (int i = 0; i < roosters->getUserRoostersDataSize(); ++i) {
                roosters->getUserRoostersData(i)->unassignItemByItemId(id);
            }
        }
    }
}

RepairState InventorySystem::getRepairState(int itemId) const {
    const InventoryItemData* record = getInvetoryItemData(itemId);
    return record ? record->computeRepairState() : RepairState::None;
}

void InventorySystem::updateItemsRepairState() {
    // The stored state is what oneSecondUpdate() compares against, so this call moves the starting
    // point of its next comparison.
    for (const auto& [id, record] : _records) {
        record->setStoredRepairState(record->computeRepairState());
    }
}

bool InventorySystem::newItemAvailable() const {
    return std::any_of(_records.begin(), _records.end(),
                       [](const auto& entry) { return entry.second->getNewFlag(); });
}

bool InventorySystem::upgradableItemAvailable() const {
    return std::any_of(_records.begin(), _records.end(), [](const auto& entry) {
        const RoosterShopItem* owned = entry.second->getOwnedItem();
        return owned && entry.second->getCards() >= owned->getCardsToUpgrade();
    });
}

void InventorySystem::oneSecondUpdate() {
    // By id, looked up each time: the message and the event may purge, reload or add records.
    std::vector<int> ids;
    ids.reserve(_records.size());
    for (const auto& [id, record] : _records) {
        ids.push_back(id);
    }
    for (int id : ids) {
        const auto found = _records.find(id);
        if (found == _records.end()) {
            continue;
        }
        InventoryItemData& record = *found->second;
        const RepairState state = record.computeRepairState();
        // A repair is announced only on the step from stored Repairing to computed Ready. A record
        // loaded after its repair ended has stored state None, so it becomes Ready without a
        // message.
        const bool repaired =
            record.getStoredRepairState() == RepairState::Repairing && state == RepairState::Ready;
        // Stored before the message and event go out, so the same repair is not announced again on
        // the next tick.
        record.setStoredRepairState(state);
        if (!repaired) {
            continue;
        }
        if (const RoosterShopItem* owned = record.getOwnedItem()) {
            record.setRemainingUses(owned->getMaxUses());
        }
        UserSystem::getInstance()->inventoryChanged = true;
        if (const ShopItemBase* base = shop()->getItemById(record.getItemId())) {
            RequestHooks::get().showMessage(GameHelpers::formatLocalized(
                GameHelpers::getLocalString(kRepairedText), base->getName()));
        }
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kChangedEvent);
    }
}

// The pairs hold raw pointers to records and catalogue items, so use them at once and don't keep
// them across a change to the records.
std::vector<std::pair<const InventoryItemData*, RoosterShopItem*>>
InventorySystem::ownedVisibleItems() const {
    std::vector<std::pair<const InventoryItemData*, RoosterShopItem*>> items;
    for (const auto& [id, record] : _records) {
        RoosterShopItem* owned = getUserItem(id);
        if (owned && owned->isVisible()) {
            items.emplace_back(record.get(), owned);
        }
    }
    return items;
}

std::vector<int> InventorySystem::getAllUserItems() const {
    std::vector<int> ids;
    for (const auto& [record, item] : ownedVisibleItems()) {
        ids.push_back(static_cast<int>(item->getId()));
    }
    return ids;
}

std::vector<int> InventorySystem::sortedByOrder(
    const std::vector<std::pair<const InventoryItemData*, RoosterShopItem*>>& items) const {
    std::vector<RoosterShopItem*> sorted;
    for (const auto& [record, item] : items) {
        sorted.push_back(item);
    }
    // Stable, so items with equal order keep the sequence in which the record map gave them.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto* a, const auto* b) { return a->getOrder() < b->getOrder(); });
    std::vector<int> ids;
    for (const RoosterShopItem* item : sorted) {
        ids.push_back(static_cast<int>(item->getId()));
    }
    return ids;
}

std::vector<int> InventorySystem::getAllUserItems(ShopItemType type) const {
    auto items = ownedVisibleItems();
    std::erase_if(items, [type](const auto& entry) { return !entry.second->isOfType(type); });
    return sortedByOrder(items);
}

std::vector<int> InventorySystem::getAllUserItems(ShopItemType type, int subType) const {
    auto items = ownedVisibleItems();
    std::erase_if(items, [type, subType](const auto& entry) {
        // The subtype is compared for any type here, whereas the grouped queries compare it for
        // armour only.
        return !entry.second->isOfType(type) || entry.second->getSubType() != subType;
    });
    return sortedByOrder(items);
}

InventorySystem::ItemsByKey InventorySystem::getAllItemsGroupedByMinLevel() const {
    ItemsByKey groups;
    for (const auto& [record, item] : ownedVisibleItems()) {
        // Filtering comes before the group is touched, so a level whose items are all used up gets
        // no key rather than an empty list.
        if (withUsesLeft(*record, *item)) {
            groups[item->getMinLevel()].push_back(item);
        }
    }
    return groups;
}

InventorySystem::ItemsByKey InventorySystem::getAllItemsGroupedByMinLevel(ShopItemType type,
                                                                          int subType) const {
    ItemsByKey groups;
    for (const auto& [record, item] : ownedVisibleItems()) {
        if (matchesType(*item, type, subType) && withUsesLeft(*record, *item)) {
            groups[item->getMinLevel()].push_back(item);
        }
    }
    return groups;
}

InventorySystem::ItemsByKey InventorySystem::getAllItemsGroupedByRarity(ShopItemType type,
                                                                        int subType) const {
    ItemsByKey groups;
    for (const auto& [record, item] : ownedVisibleItems()) {
        if (!matchesType(*item, type, subType) || !withUsesLeft(*record, *item)) {
            continue;
        }
        // Consumables are all placed under Common whatever their own rarity, so they form a single
        // group.
        const int key = item->isOfType(ShopItemType::Consumable)
                            ? static_cast<int>(CardRarity::Common)
                            : static_cast<int>(item->getRarity());
        groups[key].push_back(item);
    }
    return groups;
}

}  // namespace Galdora
