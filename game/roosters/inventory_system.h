#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "game/roosters/shop_item_base.h"

namespace Galdora {

class RoosterShopItem;

// The repair state of an owned item.
enum class RepairState : int {
    Broken = 0,     // no uses left
    Worn = 1,       // some uses spent, no repair running
    Repairing = 2,  // a repair is running
    Ready = 3,      // all uses left
    None = 4,       // nothing to say (not owned, no uses at all, or an odd combination)
};

// One owned item: the upgrade class (by its base item id), the level reached in it, the uses
// left, the cards towards the next level and the end of a running repair.
class InventoryItemData {
  public:
    // One "inventories" entry [itemId, level, remainingUses, cards, repairEndTime]; false when
    // one of the five is missing or not an integer.
    bool initWithJson(const rapidjson::Value& entry);
    // A new level-1 record with the catalogue item's full uses (0 when the catalogue lacks it).
    void initWithCount(int itemId, int cards);

    int getItemId() const { return _itemId; }
    int getLevel() const { return _level; }
    int getRemainingUses() const { return _remainingUses; }
    void setRemainingUses(int uses) { _remainingUses = uses; }
    int getCards() const { return _cards; }
    void setCards(int cards) { _cards = cards; }
    int64_t getRepairEndTime() const { return _repairEndTime; }
    RepairState getStoredRepairState() const { return _repairState; }
    void setStoredRepairState(RepairState state) { _repairState = state; }
    bool getNewFlag() const { return _newFlag; }
    void setNewFlag(bool isNew) { _newFlag = isNew; }

    // The catalogue item of the class member owned; none when the catalogue lacks it.
    RoosterShopItem* getOwnedItem() const;
    // The state now, on the server clock.
    RepairState computeRepairState() const;

    void setRemainingCountMinusMinus() { decreaseRemainingCount(1); }
    // Never below 0.
    void decreaseRemainingCount(int uses);
    bool getHasUseCountLeft() const { return _remainingUses > 0; }
    // Uses spent, and what repairing them costs in gold and seconds (0 without an owned member).
    int getItemUseCount() const;
    int getRepairTotalCost() const;
    int getRepairTotalTime() const;
    // Restores every use; with seconds the repair runs until now + seconds.
    void repairItem(int64_t seconds);
    // Seconds until the repair ends; 0 or less when done.
    int64_t getRepairRemainingTime() const;
    // The class member at the next level; none when the catalogue has no such member.
    RoosterShopItem* getNextItem() const;
    // With enough cards and a next member in the class: one level up, the cards paid, a fresh
    // set of uses; yields the new member. Otherwise none and nothing changes.
    RoosterShopItem* upgrade();

  private:
    int _itemId = 0;
    int _level = 1;
    int _remainingUses = 0;
    int _cards = 0;
    int64_t _repairEndTime = 0;
    RepairState _repairState = RepairState::None;
    bool _newFlag = false;
};

// The items the player owns and their condition. Filled by the login reply; chests, shops,
// fights and repairs change it. A one-second timer announces finished repairs. Main thread only.
class InventorySystem {
  public:
    static constexpr const char* kTimerKey = "inventory_system_one_sec_update";
    static constexpr const char* kChangedEvent = "USER_INV_UPDATE";
    static constexpr const char* kRepairedText = "ITEM_REPAIRED";

    using ItemsByKey = std::map<int, std::vector<RoosterShopItem*>>;

    static InventorySystem* getInstance();
    // Drops the singleton with its timer (tests).
    static void destroyInstance();

    // Replaces the records with the login data's "inventories" (bad entries are dropped, the
    // first entry of an id counts) and starts the timer; false without "inventories".
    bool init(const rapidjson::Value& data);
    // Drops every record; the timer stays.
    void purge();

    // The record of any member of an upgrade class; none when the catalogue lacks the id or
    // the player lacks the class.
    InventoryItemData* getInvetoryItemData(int itemId) const;
    // The catalogue item the player owns for an id: the class member at the owned level.
    RoosterShopItem* getUserItem(int itemId) const;
    bool getUserHasItem(int itemId) const { return getUserItem(itemId) != nullptr; }
    // Adds cards (a new level-1 record, marked new, when the item is not owned); answers the
    // cards before and after.
    std::pair<int, int> addItemCount(int itemId, int cards);
    // Adds uses (a new record when the item is not owned); answers the uses before and after.
    std::pair<int, int> addRemainingCount(int itemId, int uses);
    // Each item loses uses; one left without uses comes off every player rooster.
    void decreaseRemainingCountForItems(const std::vector<int>& itemIds, int uses);
    // RepairState::None without a record.
    RepairState getRepairState(int itemId) const;
    void updateItemsRepairState();
    bool newItemAvailable() const;
    bool upgradableItemAvailable() const;

    // Ids of the visible owned members: all by record, or of a type (and subtype) by the
    // catalogue's order key.
    std::vector<int> getAllUserItems() const;
    std::vector<int> getAllUserItems(ShopItemType type) const;
    std::vector<int> getAllUserItems(ShopItemType type, int subType) const;
    // Visible owned members by minimum level (consumables only with uses left); for one type,
    // armour of the given subtype only.
    ItemsByKey getAllItemsGroupedByMinLevel() const;
    ItemsByKey getAllItemsGroupedByMinLevel(ShopItemType type, int subType) const;
    // The same by card rarity; consumables all under 1.
    ItemsByKey getAllItemsGroupedByRarity(ShopItemType type, int subType) const;

    const std::map<int, std::unique_ptr<InventoryItemData>>& getRecords() const { return _records; }

  private:
    InventorySystem() = default;
    ~InventorySystem();
    friend struct std::default_delete<InventorySystem>;

    void oneSecondUpdate();
    // The visible owned members with their records, in record order.
    std::vector<std::pair<const InventoryItemData*, RoosterShopItem*>> ownedVisibleItems() const;
    std::vector<int> sortedByOrder(
        const std::vector<std::pair<const InventoryItemData*, RoosterShopItem*>>& items) const;

    std::map<int, std::unique_ptr<InventoryItemData>> _records;
};

}  // namespace Galdora
