/*
 * Loads small JSON inventories and checks the records, repair states, upgrades, counts and item
 * lists that come out. An inventory row holds item id, level, uses, cards and repair end time. A
 * load makes one record per item class, and the level in it decides which member of the class is
 * owned, so a test may ask by one id and get another back. Repairs finish through a timer, which
 * the tests drive with runSeconds before they look at messages and events.
 */
#include "game/roosters/inventory_system.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/events/event_dispatcher.h"
#include "engine/events/event_listener.h"
#include "engine/runtime/director.h"
#include "engine/runtime/scheduler.h"
#include "game/core/services/analytics_service.h"
#include "game/core/services/game_analytics_helper.h"
#include "game/roosters/rooster_shop_item.h"
#include "roosters_test.h"

namespace {

using Galdora::EGAItemId;
using Galdora::GameAnalyticsHelper;
using Galdora::InventoryItemData;
using Galdora::InventorySystem;
using Galdora::RepairState;
using Galdora::RoosterItemSlot;
using Galdora::ShopItemType;

class InventorySystemTest : public roosters_test::RoostersTest {
  protected:
    void SetUp() override {
        RoostersTest::SetUp();
        loadCatalogue();
    }
    // The owned items of an "inventories" text.
    static void own(const std::string& entries) {
        // The text goes in unchanged, so it must be an array of rows such as [[101, 2, 12, 7, 0]],
        // and it replaces the records of an earlier call. A failed ASSERT leaves this helper
        // alone; the calling test runs on, marked as failed.
        ASSERT_TRUE(inventory()->init(parse(R"({"inventories": )" + entries + "}")));
    }
    static std::vector<int> ids(const InventorySystem::ItemsByKey& groups, int key) {
        std::vector<int> out;
        const auto it = groups.find(key);
        if (it != groups.end()) {
            for (const auto* item : it->second) {
                out.push_back(static_cast<int>(item->getId()));
            }
        }
        return out;
    }
};

TEST_F(InventorySystemTest, TheLoginKeepsTheFirstGoodEntryOfEachClass) {
    loadLogin();
    std::vector<int> records;
    for (const auto& [id, record] : inventory()->getRecords()) {
        records.push_back(id);
    }
    // Keys name the class, not the owned member: the helmet is under 101 although level 2 makes
    // 102 the owned item.
    EXPECT_EQ(records, (std::vector<int>{101, 201, 301}));
    const InventoryItemData* helmet = inventory()->getInvetoryItemData(101);
    ASSERT_NE(helmet, nullptr);
    EXPECT_EQ(helmet->getLevel(), 2);
    EXPECT_EQ(helmet->getRemainingUses(), 12);
    EXPECT_EQ(helmet->getCards(), 7);
    EXPECT_EQ(helmet->getStoredRepairState(), RepairState::None);
    EXPECT_TRUE(engine::Director::getInstance()->getScheduler()->isScheduled(
        InventorySystem::kTimerKey, inventory()));

    // A text without the member fails and also drops the records loaded before, while a member of
    // the wrong type still counts as a successful load.
    EXPECT_FALSE(inventory()->init(parse("{}")));
    EXPECT_TRUE(inventory()->getRecords().empty());
    EXPECT_TRUE(inventory()->init(parse(R"({"inventories": 5})")));
}

TEST_F(InventorySystemTest, AnyMemberOfAClassFindsItsOneRecord) {
    own("[[101, 2, 12, 0, 0], [201, 1, 3, 0, 0]]");
    const InventoryItemData* helmet = inventory()->getInvetoryItemData(101);
    // 101, 102 and 103 are levels 1 to 3 of one class, so a record at level 2 answers 102 for all
    // three ids. Comparing pointers proves a single record rather than equal copies.
    for (int member : {101, 102, 103}) {
        EXPECT_EQ(inventory()->getInvetoryItemData(member), helmet) << member;
        EXPECT_EQ(inventory()->getUserItem(member)->getId(), 102) << member;
    }
    EXPECT_EQ(inventory()->getUserItem(201)->getId(), 201);
    EXPECT_EQ(inventory()->getInvetoryItemData(105), nullptr) << "not owned";
    EXPECT_EQ(inventory()->getInvetoryItemData(999), nullptr) << "not in the catalogue";
    EXPECT_FALSE(inventory()->getUserHasItem(105));
}

TEST_F(InventorySystemTest, RepairStatesFollowTheTable) {
    const int64_t now = kNow;
    // With no repair pending, full uses are Ready, fewer are Worn, zero or less is Broken and more
    // than full is None. An end equal to now is already over. A repair refills the uses when it
    // starts, so a pending one goes with full uses: 5 of 10 with a future end fits no state and
    // gives None, while 0 stays Broken.
    const struct {
        int item, level, uses;
        int64_t repairEnd;
        RepairState state;
    } cases[] = {
        // Full uses of the base helmet: 10.
        {101, 1, 10, now + 60, RepairState::Repairing},
        {101, 1, 10, now, RepairState::Ready},
        {101, 1, 10, 0, RepairState::Ready},
        {101, 1, 5, 0, RepairState::Worn},
        {101, 1, 1, now, RepairState::Worn},
        {101, 1, 9, now - 1, RepairState::Worn},
        {101, 1, 0, now + 60, RepairState::Broken},
        {101, 1, 0, 0, RepairState::Broken},
        {101, 1, -2, 0, RepairState::Broken},
        {101, 1, 5, now + 60, RepairState::None},
        {101, 1, 11, 0, RepairState::None},
        // The owned member's full uses count: 12 at level 2.
        {101, 2, 12, 0, RepairState::Ready},
        {101, 2, 10, 0, RepairState::Worn},
        // No member at level 4; an item without uses.
        {101, 4, 10, 0, RepairState::None},
        {29911, 1, 0, 0, RepairState::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.item) + " level " + std::to_string(c.level) + " uses " +
                     std::to_string(c.uses) + " end " + std::to_string(c.repairEnd - now));
        own("[[" + std::to_string(c.item) + ", " + std::to_string(c.level) + ", " +
            std::to_string(c.uses) + ", 0, " + std::to_string(c.repairEnd) + "]]");
        EXPECT_EQ(inventory()->getRepairState(c.item), c.state);
    }
    EXPECT_EQ(inventory()->getRepairState(105), RepairState::None) << "no record";
}

TEST_F(InventorySystemTest, AFinishedRepairIsAnnouncedOnce) {
    own("[[101, 2, 7, 0, 0], [201, 1, 2, 0, 0]]");
    int changes = 0;
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // The listener refers to the local counter, so it has to be removed before the test returns.
    auto* listener = dispatcher->addCustomEventListener(InventorySystem::kChangedEvent,
                                                        [&](engine::EventCustom*) { ++changes; });
    InventoryItemData* helmet = inventory()->getInvetoryItemData(101);
    // Starting a repair refills the uses at once, from 7 to 12, and sets the end three seconds
    // ahead. What takes time is the state.
    helmet->repairItem(3);
    EXPECT_EQ(helmet->getRemainingUses(), 12) << "the owned member's full uses";
    EXPECT_EQ(helmet->getRepairRemainingTime(), 3);
    runSeconds(1);
    EXPECT_EQ(helmet->getStoredRepairState(), RepairState::Repairing);
    EXPECT_TRUE(messages.empty());
    runSeconds(3);
    EXPECT_EQ(messages, std::vector<std::string>{"Iron Helmet is repaired"});
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(user()->inventoryChanged);
    EXPECT_EQ(helmet->getStoredRepairState(), RepairState::Ready);
    EXPECT_EQ(helmet->getRemainingUses(), 12) << "not the base item's 10";
    EXPECT_EQ(inventory()->getRepairState(101), RepairState::Ready);
    // Later ticks still find the end time in the past, so the unchanged counts show that the
    // announcement goes with the change of state.
    runSeconds(5);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(changes, 1);
    dispatcher->removeEventListener(listener);
}

// The announcement's listeners may change the inventory under the tick: drop every record,
// load a new login's records, or add one.
TEST_F(InventorySystemTest, ListenersOfTheRepairAnnouncementMayChangeTheInventory) {
    // Both repairs end in the same tick and the change runs inside the first announcement. Purging
    // or loading anew leaves no finished repair behind, so the total stays at 1; adding another
    // item keeps the second record, which is then announced too.
    struct Case {
        const char* what;
        std::function<void()> change;
        size_t announced;
    };
    const std::vector<Case> cases = {
        {"purged", [] { inventory()->purge(); }, 1},
        {"initialised again", [] { own("[[101, 1, 10, 0, 0], [201, 1, 2, 0, 0]]"); }, 1},
        {"item added", [] { inventory()->addItemCount(301, 1); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        own("[[101, 2, 7, 0, 0], [201, 1, 2, 0, 0]]");
        for (int id : {101, 201}) {
            inventory()->getInvetoryItemData(id)->repairItem(3);
        }
        // A tick inside the repair time comes first, as in the test above. Messages of the
        // previous case are then dropped so that the count starts at zero.
        runSeconds(1);
        messages.clear();
        bool changed = false;
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        auto* listener = dispatcher->addCustomEventListener(InventorySystem::kChangedEvent,
                                                            [&](engine::EventCustom*) {
                                                                // The change runs for the first event only; when a
                                                                // second announcement follows, it must not add the
                                                                // item again.
                                                                if (!std::exchange(changed, true)) {
                                                                    c.change();
                                                                }
                                                            });
        runSeconds(3);
        EXPECT_EQ(messages.size(), c.announced);
        // The listener refers to variables that end with this turn of the loop.
        dispatcher->removeEventListener(listener);
    }
}

TEST_F(InventorySystemTest, RepairCostsAndInstantRepair) {
    own("[[101, 2, 9, 0, 0]]");
    InventoryItemData* helmet = inventory()->getInvetoryItemData(101);
    // Full uses at level 2 are 12, so 9 leave 3 to restore. The cost of 18 and time of 180 come to
    // 6 and 60 per use.
    EXPECT_EQ(helmet->getItemUseCount(), 3);
    EXPECT_EQ(helmet->getRepairTotalCost(), 18);
    EXPECT_EQ(helmet->getRepairTotalTime(), 180);
    // A duration of 0 repairs on the spot: the end stays 0 and the state is Ready without a tick.
    helmet->repairItem(0);
    EXPECT_EQ(helmet->getRemainingUses(), 12);
    EXPECT_EQ(helmet->getRepairEndTime(), 0);
    EXPECT_EQ(inventory()->getRepairState(101), RepairState::Ready);
}

TEST_F(InventorySystemTest, AnUpgradePaysCardsAndGivesTheNextMember) {
    own("[[101, 1, 4, 9, 4102444800]]");
    InventoryItemData* helmet = inventory()->getInvetoryItemData(101);
    EXPECT_EQ(helmet->upgrade(), nullptr) << "9 of 10 cards";
    EXPECT_EQ(helmet->getLevel(), 1);
    EXPECT_EQ(helmet->getCards(), 9);

    // 32 cards pay for two steps: 10 for level 2 leave 22, and 20 for level 3 leave 2.
    helmet->setCards(32);
    EXPECT_TRUE(inventory()->upgradableItemAvailable());
    const auto* second = helmet->upgrade();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getId(), 102);
    EXPECT_EQ(helmet->getLevel(), 2);
    EXPECT_EQ(helmet->getCards(), 22);
    // The new member starts with its own full uses instead of the 4 that were left, and the
    // pending repair is dropped.
    EXPECT_EQ(helmet->getRemainingUses(), 12);
    EXPECT_EQ(helmet->getRepairEndTime(), 0);
    EXPECT_EQ(inventory()->getUserItem(101)->getId(), 102);

    ASSERT_NE(helmet->upgrade(), nullptr);
    EXPECT_EQ(helmet->getLevel(), 3);
    EXPECT_EQ(helmet->getCards(), 2);
    // The class ends at level 3: nothing changes and the item stays owned.
    EXPECT_EQ(helmet->upgrade(), nullptr);
    EXPECT_EQ(helmet->getLevel(), 3);
    EXPECT_EQ(helmet->getCards(), 2);
    EXPECT_EQ(helmet->getRemainingUses(), 15);
    EXPECT_EQ(inventory()->getUserItem(101)->getId(), 103);
}

TEST_F(InventorySystemTest, CardsAndUsesMakeRecordsForItemsNotOwned) {
    own("[[101, 2, 12, 7, 0], [301, 1, 3, 0, 0]]");
    // The pair is the count before and after. Cards for an item already owned do not mark it as
    // new.
    EXPECT_EQ(inventory()->addItemCount(101, 3), std::make_pair(7, 10));
    EXPECT_FALSE(inventory()->newItemAvailable());
    // Without a record, the count starts from 0 and a level 1 record with full uses is made.
    EXPECT_EQ(inventory()->addItemCount(105, 4), std::make_pair(0, 4));
    const InventoryItemData* shield = inventory()->getInvetoryItemData(105);
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->getLevel(), 1);
    EXPECT_EQ(shield->getRemainingUses(), 20);
    EXPECT_TRUE(shield->getNewFlag());
    EXPECT_TRUE(inventory()->newItemAvailable());
    // Cards reach analytics by the item's rarity.
    const auto& cards = Galdora::AnalyticsService::getInstance()->getResourceEvents();
    // One event per addItemCount call, in call order, with the cards added as the amount and not
    // the new total.
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0].itemId, GameAnalyticsHelper::getAnalyticsItemIdString(EGAItemId::rareCard));
    EXPECT_FLOAT_EQ(cards[0].amount, 3);
    EXPECT_EQ(cards[1].itemId, GameAnalyticsHelper::getAnalyticsItemIdString(EGAItemId::epicCard));
    EXPECT_FLOAT_EQ(cards[1].amount, 4);

    // Adding uses differs from adding cards: the record made for 201 gets exactly the 6 uses given
    // and no new flag.
    EXPECT_EQ(inventory()->addRemainingCount(301, 2), std::make_pair(3, 5));
    EXPECT_EQ(inventory()->addRemainingCount(201, 6), std::make_pair(0, 6));
    const InventoryItemData* spear = inventory()->getInvetoryItemData(201);
    EXPECT_EQ(spear->getRemainingUses(), 6);
    EXPECT_FALSE(spear->getNewFlag());
}

TEST_F(InventorySystemTest, UsedUpItemsComeOffEveryRooster) {
    loadLogin();
    Galdora::RoosterData* rooster = roosters()->getUserRoostersData(0);
    ASSERT_EQ(rooster->getAssignedItemId(RoosterItemSlot::Consumable), 301);
    // Spending the last uses empties the rooster's slot but keeps the record at 0. The unknown id
    // 999 is passed over.
    inventory()->decreaseRemainingCountForItems({301, 999}, 5);
    EXPECT_EQ(inventory()->getInvetoryItemData(301)->getRemainingUses(), 0);
    EXPECT_EQ(rooster->getAssignedItemId(RoosterItemSlot::Consumable), 0);
    // The call names 102 and the check reads through 101, which reach the same record. With 10
    // uses left the helmet stays on.
    inventory()->decreaseRemainingCountForItems({102}, 2);
    EXPECT_EQ(inventory()->getInvetoryItemData(101)->getRemainingUses(), 10);
    EXPECT_EQ(rooster->getAssignedItemId(RoosterItemSlot::FirstArmor), 102);
}

TEST_F(InventorySystemTest, ListsShowVisibleOwnedMembers) {
    own("[[101, 2, 12, 0, 0], [201, 1, 0, 0, 0], [202, 1, 5, 0, 0], [301, 1, 0, 0, 0],"
        " [105, 1, 3, 0, 0], [29911, 1, 1, 0, 0]]");
    // Owned members are listed, so the row for 101 at level 2 shows as 102. Items without uses
    // stay in, while 202 and 29911 are missing although they have uses left.
    EXPECT_EQ(inventory()->getAllUserItems(), (std::vector<int>{102, 105, 201, 301}));
    EXPECT_EQ(inventory()->getAllUserItems(ShopItemType::Armor), (std::vector<int>{102, 105}))
        << "by order key: 102 has 0, 105 has 1";
    EXPECT_EQ(inventory()->getAllUserItems(ShopItemType::Armor, 22), (std::vector<int>{105}));
    // Keys are minimum levels. With 0 uses each, the weapon 201 is grouped and the consumable 301
    // is not.
    const auto byLevel = inventory()->getAllItemsGroupedByMinLevel();
    EXPECT_EQ(ids(byLevel, 0), std::vector<int>{}) << "a consumable without uses is left out";
    EXPECT_EQ(ids(byLevel, 1), std::vector<int>{201});
    EXPECT_EQ(ids(byLevel, 5), std::vector<int>{102});
    EXPECT_EQ(ids(byLevel, 50), std::vector<int>{105});
    const auto armor = inventory()->getAllItemsGroupedByMinLevel(ShopItemType::Armor, 20);
    // The size counts groups, so an item filtered out by its subtype must not leave an empty group
    // behind.
    EXPECT_EQ(armor.size(), 1u);
    EXPECT_EQ(ids(armor, 5), std::vector<int>{102});
    EXPECT_EQ(ids(inventory()->getAllItemsGroupedByMinLevel(ShopItemType::Weapon, 99), 1),
              std::vector<int>{201})
        << "the subtype only filters armour";
    const auto byRarity = inventory()->getAllItemsGroupedByRarity(ShopItemType::Armor, 22);
    EXPECT_EQ(ids(byRarity, 4), std::vector<int>{105});
    // A single use brings the consumable back into the grouped lists.
    inventory()->addRemainingCount(301, 1);
    EXPECT_EQ(ids(inventory()->getAllItemsGroupedByRarity(ShopItemType::Consumable, 0), 1),
              std::vector<int>{301});
}

}  // namespace
