/*
 * Pins how single shop items behave once they are read from JSON: final prices, lock states,
 * visibility, upgrade classes and which inputs are refused. Tests take items either from the
 * fixture catalogue through shop() or from inline JSON through readItem, which returns an item
 * that stands outside the shop. Results also depend on shared state: the game options, the fixed
 * clock, the user's level and the inventory. A test therefore sets that state first and only then
 * reads or asks the item. Expected prices are the values after the sale unless the getter names
 * the original price.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/core/data/game_options.h"
#include "game/fight/pattern/weapon_pattern_data.h"
#include "game/roosters/armor_shop_item.h"
#include "game/roosters/consumable_shop_item.h"
#include "game/roosters/package_shop_item.h"
#include "game/roosters/weapon_shop_item.h"
#include "roosters_test.h"

namespace {

using Galdora::ArmorShopItem;
using Galdora::ConsumableShopItem;
using Galdora::Currency;
using Galdora::PackageShopItem;
using Galdora::RoosterShopItem;
using Galdora::ShopItemBase;
using Galdora::ShopItemLockState;
using Galdora::ShopItemType;
using Galdora::WeaponShopItem;

// The order of the casts decides the answer. A consumable also casts to WeaponShopItem, as the
// lookup of 301 further down shows, so it has to be tested before the weapon. RoosterShopItem
// comes last because armour casts to it too; tested earlier, it would hide the class of 101.
const char* className(const ShopItemBase* item) {
    if (dynamic_cast<const ConsumableShopItem*>(item)) {
        return "consumable";
    }
    if (dynamic_cast<const WeaponShopItem*>(item)) {
        return "weapon";
    }
    if (dynamic_cast<const ArmorShopItem*>(item)) {
        return "armor";
    }
    if (dynamic_cast<const PackageShopItem*>(item)) {
        return "package";
    }
    return dynamic_cast<const RoosterShopItem*>(item) ? "rooster item" : "base";
}

// Adds two static helpers to the shared fixture. Neither touches the shop's catalogue: readItem
// builds a free-standing item and reloadOptions replaces the global options.
class ShopCatalogueTest : public roosters_test::RoostersTest {
  protected:
    // One item of a class read from JSON text; null when it does not read.
    template <class Item>
    static std::unique_ptr<Item> readItem(const std::string& json) {
        // The item is owned by the caller, while the parsed document dies when this function
        // returns. An item class that kept pointers into the document would leave them dangling
        // here.
        auto item = std::make_unique<Item>();
        const rapidjson::Document document = parse(json);
        return item->initFromJson(document) ? std::move(item) : nullptr;
    }
    // The options again with one member changed.
    static void reloadOptions(const char* key, const char* value) {
        // Starts from the fixture file at each call, so changes do not add up: setting "market"
        // after "flavor" brings the fixture's flavour back. The key must already be in the file,
        // because operator[] does not add members.
        rapidjson::Document options = fixture("options.json");
        // Passing the allocator makes rapidjson copy the text, so the value need not outlive the
        // call.
        options[key].SetString(value, options.GetAllocator());
        Galdora::GameOptions::getInstance()->init(options);
    }
};

// Each row lists what the getters return after the sale. The price currency follows the one price
// that is not zero: 1 for real money, 2 for gems, 3 for gold, and 0 for an item with no price,
// such as 102.
TEST_F(ShopCatalogueTest, TheFixtureCatalogueItemByItem) {
    loadCatalogue();
    const struct {
        int id;
        const char* cls;
        ShopItemType type;
        int subType;
        const char* icon;
        float gold, gem, realMoney;
        int priceCurrency;
        ShopItemLockState lock;
        bool visible;
    } rows[] = {
        // Gold 500 at 20 % off inside the sale window; 102 is the next member of its class.
        {101, "armor", ShopItemType::Armor, 20, "helmet.pvr.ccz", 400, 0, 0, 3,
         ShopItemLockState::Available, true},
        {102, "armor", ShopItemType::Armor, 20, "helmet2.pvr.ccz", 0, 0, 0, 0,
         ShopItemLockState::Available, true},
        {103, "armor", ShopItemType::Armor, 20, "no.pvr.ccz", 0, 0, 0, 0,
         ShopItemLockState::Available, true},
        // An icon that names another folder falls back to the default; level 50 is locked.
        {105, "armor", ShopItemType::Armor, 22, "no.pvr.ccz", 900, 0, 0, 3,
         ShopItemLockState::LevelTooLow, true},
        {29911, "armor", ShopItemType::Armor, 20, "no.pvr.ccz", 0, 0, 0, 0,
         ShopItemLockState::Available, false},
        // Gem 100 at 25 % off with no sale window.
        {201, "weapon", ShopItemType::Weapon, 0, "spear.pvr.ccz", 0, 75, 0, 2,
         ShopItemLockState::Available, true},
        // Needs a client newer than the options' version 7.
        {202, "weapon", ShopItemType::Weapon, 3, "no.pvr.ccz", 80, 0, 0, 3,
         ShopItemLockState::Available, false},
        {301, "consumable", ShopItemType::Consumable, 31, "no.pvr.ccz", 50, 0, 0, 3,
         ShopItemLockState::Available, true},
        // Real money waits for the store's details in the global flavour.
        {401, "package", ShopItemType::Package, 41, "no.pvr.ccz", 0, 0, 4, 1,
         ShopItemLockState::WaitingForStoreDetails, true},
        {402, "package", ShopItemType::Package, 42, "no.pvr.ccz", 0, 0, 6.25f, 1,
         ShopItemLockState::WaitingForStoreDetails, false},
        // Without "t" an item has type 8.
        {403, "package", ShopItemType::Untyped, 0, "no.pvr.ccz", 0, 40, 0, 2,
         ShopItemLockState::Available, true},
    };
    std::vector<int> expectedIds;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        expectedIds.push_back(row.id);
        const ShopItemBase* item = shop()->getItemById(row.id);
        // A missing item ends the whole test here, since the lines below dereference the pointer;
        // the trace names the id that was being checked.
        ASSERT_NE(item, nullptr);
        EXPECT_STREQ(className(item), row.cls);
        EXPECT_EQ(item->getType(), row.type);
        EXPECT_EQ(item->getSubType(), row.subType);
        EXPECT_EQ(item->getIcon(), row.icon);
        EXPECT_FLOAT_EQ(item->getFinalPriceInGold(), row.gold);
        EXPECT_FLOAT_EQ(item->getFinalPriceInGem(), row.gem);
        EXPECT_FLOAT_EQ(item->getFinalPriceInRealMoney(), row.realMoney);
        EXPECT_EQ(item->getPriceCurrency(), row.priceCurrency);
        EXPECT_EQ(item->getLockState(), row.lock);
        EXPECT_EQ(item->isVisible(), row.visible);
    }
    // 104 has no name and is left out; the gym vest is the only other item.
    expectedIds.push_back(29931);
    // The rows are grouped by class, with 29911 standing before 201, so they are sorted first. The
    // list from getAllItems is compared as it comes, which also pins its ascending order of ids.
    std::sort(expectedIds.begin(), expectedIds.end());
    std::vector<int> ids;
    for (const ShopItemBase* item : shop()->getAllItems()) {
        ids.push_back(static_cast<int>(item->getId()));
    }
    EXPECT_EQ(ids, expectedIds);
}

// Reads one item of each class and checks the keys that only its class, or its base classes,
// understand. The typed getItemById does the cast, so a non-null result already proves the class.
TEST_F(ShopCatalogueTest, EachClassReadsItsOwnKeys) {
    loadCatalogue();
    const auto* helmet = shop()->getItemById<ArmorShopItem>(101);
    ASSERT_NE(helmet, nullptr);
    EXPECT_EQ(helmet->getName(), "Iron Helmet");
    EXPECT_EQ(helmet->getDescription(), "Keeps the comb on");
    EXPECT_EQ(helmet->getSecondIcon(), "helmet_big.png");
    EXPECT_TRUE(helmet->getIsNew());
    EXPECT_EQ(helmet->getMinLevel(), 5);
    EXPECT_EQ(helmet->getRarity(), Galdora::CardRarity::Rare);
    EXPECT_EQ(helmet->getMaxUses(), 10);
    EXPECT_EQ(helmet->getRepairGoldPerUse(), 5);
    EXPECT_EQ(helmet->getRepairSecondsPerUse(), 60);
    EXPECT_EQ(helmet->getMinDefense(), 3);
    EXPECT_EQ(helmet->getMaxDefense(), 7);
    // "NULL" is ordinary text here: it stays in the map as the attachment's value and does not
    // remove the "comb" entry.
    EXPECT_EQ(helmet->getAttachments(),
              (std::map<std::string, std::string>{{"comb", "NULL"}, {"head", "helmet_1"}}));
    EXPECT_EQ(helmet->getEquipSfx(), "helmet_on.mp3");
    EXPECT_EQ(helmet->getHitSfx(), "") << "an empty sound list gives no sound";
    EXPECT_EQ(shop()->getItemById<ArmorShopItem>(105)->getRaceRestriction(), 3);

    const auto* spear = shop()->getItemById<WeaponShopItem>(201);
    ASSERT_NE(spear, nullptr);
    EXPECT_EQ(spear->getMinDamage(), 5);
    EXPECT_EQ(spear->getMaxDamage(), 9);
    EXPECT_EQ(spear->getDrawChance(), 40);
    EXPECT_EQ(spear->getAttackAnimationNumber(), 7);
    EXPECT_EQ(spear->getStanceAnimation(), "Stance");
    // The index counts from zero, so 1 gives the second of the spear's three animations. Index 3
    // is one past the end and gives an empty text instead of failing.
    EXPECT_EQ(spear->getAttackAnimation(1), "Attack2");
    EXPECT_EQ(spear->getAttackAnimation(3), "");
    ASSERT_NE(spear->getPattern(), nullptr);
    EXPECT_EQ(spear->getPattern()->getPatternsCount(), 2);
    const auto* sword = shop()->getItemById<WeaponShopItem>(202);
    EXPECT_EQ(sword->getPattern(), nullptr) << "a pattern that does not read is dropped";
    EXPECT_EQ(sword->getStanceAnimation(), "Slash") << "the first attack animation by default";

    EXPECT_EQ(shop()->getItemById<ConsumableShopItem>(301)->getMaiValue(), 5);
    EXPECT_EQ(shop()->getItemById<WeaponShopItem>(301)->getDrawChance(), 50)
        << "a consumable reads the weapon keys too";

    const auto* gems = shop()->getItemById<PackageShopItem>(401);
    EXPECT_EQ(gems->getMainContainedCurrency(), 2);
    EXPECT_FLOAT_EQ(gems->getContainedCurrency(Currency::Gem), 50);
    EXPECT_EQ(gems->getSku(), "gems_small");
    EXPECT_EQ(gems->getSecondSku(), "gems_small_list");
    // The text is the price after the sale with two decimals, here 4.00 against a list price of
    // 5.00. The micros below are the same final price times one million: 4 gives 4000000.
    EXPECT_EQ(gems->getRealPriceText(), "4.00");
    EXPECT_EQ(gems->getOriginalRealPriceText(), "5.00");
    EXPECT_EQ(gems->getCurrencyCode(), "NON");
    EXPECT_EQ(gems->getPriceMicros(), 4000000);
    const auto* twoCurrencies = shop()->getItemById<PackageShopItem>(402);
    // A result of 0 means that no main currency was picked, where 401 gives 2 and 403 gives 3, the
    // numbers also used for gems and gold.
    EXPECT_EQ(twoCurrencies->getMainContainedCurrency(), 0);
    EXPECT_EQ(twoCurrencies->getChestId(), 4);
    EXPECT_EQ(shop()->getItemById<PackageShopItem>(403)->getMainContainedCurrency(), 3);

    // Asking for the wrong class gives none.
    EXPECT_EQ(shop()->getItemById<WeaponShopItem>(101), nullptr);
    // An unknown id gives null just as a wrong class does, so a caller cannot tell the two apart
    // from the typed lookup alone.
    EXPECT_EQ(shop()->getItemById<ArmorShopItem>(999), nullptr);
}

// A class is a map from level to item id. The base card 101 holds the entries for levels 2 and 3,
// and getParentId leads from each member back to the base card.
TEST_F(ShopCatalogueTest, UpgradeClassesLinkTheirMembers) {
    loadCatalogue();
    const auto* helmet = shop()->getItemById<RoosterShopItem>(101);
    EXPECT_TRUE(helmet->getIsBaseCard());
    EXPECT_EQ(helmet->getItemFromClass(2), 102);
    EXPECT_EQ(helmet->getItemFromClass(3), 103);
    EXPECT_EQ(helmet->getItemFromClass(1), 0) << "the item itself is level 1";
    EXPECT_EQ(helmet->getItemFromClass(4), 0);
    EXPECT_EQ(helmet->getCardsToUpgrade(), 10);
    EXPECT_EQ(helmet->getUpgradeGoldCost(), 300);
    const auto* second = shop()->getItemById<RoosterShopItem>(102);
    EXPECT_FALSE(second->getIsBaseCard());
    EXPECT_EQ(second->getClassLevel(), 2);
    // The base card counts as its own parent, so 101 gives 101 and not 0. Zero is kept for ids
    // without an item, as the next two checks show.
    for (int id : {101, 102, 103}) {
        EXPECT_EQ(shop()->getParentId(id), 101) << id;
    }
    EXPECT_EQ(shop()->getParentId(0), 0);
    EXPECT_EQ(shop()->getParentId(999), 0);

    // Zero entries are gaps; a level that is taken keeps its member.
    auto item = readItem<RoosterShopItem>(
        R"({"id": 7, "n": "x", "p": [], "o": [], "od": [], "v": [0, 71, 72]})");
    ASSERT_NE(item, nullptr);
    // The place in "v" gives the level, and the first place stands for level 2. So 0 at level 2 is
    // skipped, 71 lands at level 3 and 72 at level 4.
    EXPECT_EQ(item->getUpgradeClass(), (std::map<int, int>{{3, 71}, {4, 72}}));
    // Level 3 already belongs to 71, so adding 99 there changes nothing; the first member to take
    // a level wins.
    item->addItemToClass(99, 3);
    EXPECT_EQ(item->getItemFromClass(3), 71);
}

// The gem price is 100 with 25 % off, so a running sale gives 100 * 0.75 = 75. A window limits the
// sale only when both ends are there, are numbers and are not zero; in the other cases listed the
// sale runs even at time 5, before the start of 1000.
TEST_F(ShopCatalogueTest, SalesApplyInsideTheirWindowBothEndsIncluded) {
    const struct {
        const char* window;
        int64_t now;
        float finalGem;
    } cases[] = {
        {"[0, 0]", 5, 75},           {"[1000]", 5, 75},          {"[1000, 0]", 5, 75},
        {"[1000, 2000]", 1000, 75},  {"[1000, 2000]", 2000, 75}, {"[1000, 2000]", 999, 100},
        {"[1000, 2000]", 2001, 100}, {"[1000, \"x\"]", 5, 75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " at " + std::to_string(c.now));
        // The clock is set before the item is read, so the case holds whether the window is judged
        // while reading or later in the getters.
        engine::Clock::setFixedSeconds(c.now);
        auto item = readItem<ShopItemBase>(
            std::string(R"({"id": 1, "n": "x", "p": [0, 100], "o": [0, 25], "od": )") + c.window +
            "}");
        ASSERT_NE(item, nullptr);
        EXPECT_FLOAT_EQ(item->getFinalPriceInGem(), c.finalGem);
        // The original price stays at 100 inside and outside the window; only the final price and
        // the sale flag follow the clock.
        EXPECT_FLOAT_EQ(item->getOriginalPrice(Currency::Gem), 100);
        EXPECT_EQ(item->isOnSaleGem(), c.finalGem < 100);
    }
}

TEST_F(ShopCatalogueTest, TheHighestSaleWinsAndTheFirstCurrencyBreaksTies) {
    // The place in "o" plus one is the currency number. The entries 30, 30 and 40 belong to
    // currencies 2, 3 and 4, so 4 wins. The 90 in the seventh place would win if it were read.
    auto item = readItem<ShopItemBase>(
        R"({"id": 1, "n": "x", "p": [0, 10, 10, 10], "o": [0, 30, 30, 40, 0, 0, 90], "od": []})");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getMaximumOffCurrency(), 4) << "only six entries are read";
    // Asking for any currency gives the percentage of the winning one, while the number 0, which
    // is no currency, gives no sale.
    EXPECT_EQ(item->getOffPercentage(Currency::Any), 40);
    EXPECT_EQ(item->getOffPercentage(static_cast<Currency>(0)), 0);
    // Currencies 2 and 3 both have 30 % off. The lower number is kept, so a later entry must be
    // strictly higher to replace the one found before.
    auto tie =
        readItem<ShopItemBase>(R"({"id": 1, "n": "x", "p": [], "o": [0, 30, 30], "od": []})");
    EXPECT_EQ(tie->getMaximumOffCurrency(), 2);
    auto none = readItem<ShopItemBase>(R"({"id": 1, "n": "x", "p": [], "o": [], "od": []})");
    EXPECT_EQ(none->getMaximumOffCurrency(), 0);
    EXPECT_FALSE(none->isOnSale());
    // With no price in the list the price currency is 0 as well, so callers must be ready for a
    // number that names no currency.
    EXPECT_EQ(none->getPriceCurrency(), 0);
}

// Once the store has answered, its price counts as already reduced and the item's own price of 8
// no longer matters. The list price is built by adding the sale on top: 10 * 1.2 = 12. Dividing by
// 0.8 would give 12.5 and fail here.
TEST_F(ShopCatalogueTest, AKnownStorePriceIsFinalAndTheListPriceAddsTheSale) {
    auto item = readItem<ShopItemBase>(
        R"({"id": 1, "n": "x", "p": [8], "o": [20], "od": [], "sku": ["pack"]})");
    ASSERT_NE(item, nullptr);
    // A real-money item in the global flavour cannot be bought until updateFromMarket has run, so
    // this check must come before that call.
    EXPECT_FALSE(item->isPurchasable());
    const rapidjson::Document details = parse(
        R"({"productId": "pack", "price": "10,00 €", "price_amount_micros": 10000000,
            "price_currency_code": "EUR"})");
    item->updateFromMarket(details);
    EXPECT_FLOAT_EQ(item->getFinalPriceInRealMoney(), 10);
    EXPECT_FLOAT_EQ(item->getOriginalPrice(Currency::RealMoney), 12);
    // The store's text is shown exactly as delivered, comma and sign included. The number behind
    // it agrees with the micros: 10000000 / 1000000 = 10.
    EXPECT_EQ(item->getRealPriceText(), "10,00 €");
    EXPECT_EQ(item->getCurrencyCode(), "EUR");
    EXPECT_EQ(item->getPriceMicros(), 10000000);
    EXPECT_EQ(item->getLockState(), ShopItemLockState::Available);

    // Details without a price text keep the shown price; without a code the old one stays.
    auto bare = readItem<ShopItemBase>(R"({"id": 2, "n": "y", "p": [2.5], "o": [], "od": []})");
    bare->updateFromMarket(parse("{}"));
    EXPECT_EQ(bare->getRealPriceText(), "2.50");
    EXPECT_EQ(bare->getCurrencyCode(), "NON");
    EXPECT_FLOAT_EQ(bare->getFinalPriceInRealMoney(), 2.5f);
    // Even empty details count as the store's answer: the item becomes purchasable and keeps the
    // price and texts it had from its own JSON.
    EXPECT_TRUE(bare->isPurchasable());
}

// Fractions are cut, not rounded. The sale gives 150000.75 * 0.9 = 135000.675, shown as 135000,
// and the list price shows 150000, where rounding would give 150001. No details from the store are
// needed before the item can be bought.
TEST_F(ShopCatalogueTest, TheIranianFlavourShowsWholePricesAndSellsAtOnce) {
    reloadOptions("flavor", "iran");
    auto item =
        readItem<ShopItemBase>(R"({"id": 1, "n": "x", "p": [150000.75], "o": [10], "od": []})");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getRealPriceText(), "135000");
    EXPECT_EQ(item->getOriginalRealPriceText(), "150000");
    EXPECT_EQ(item->getCurrencyCode(), "IRR");
    EXPECT_TRUE(item->isPurchasable());
}

TEST_F(ShopCatalogueTest, PriceConversionsSaturateInsteadOfOverflowing) {
    reloadOptions("flavor", "iran");
    // A surcharge (a negative sale) lifts the final price beyond what "%d" can hold.
    auto item = readItem<ShopItemBase>(R"({"id": 1, "n": "x", "p": [2e9], "o": [-50], "od": []})");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getRealPriceText(), "2147483647");
    reloadOptions("flavor", "global");
    // The percentage is the lowest 32-bit integer, which has no positive counterpart in 32 bits.
    // The surcharge lifts the price to about 4.3e16, and times one million that is far beyond a
    // 64-bit integer, so the micros stop at the maximum.
    auto extreme =
        readItem<ShopItemBase>(R"({"id": 2, "n": "x", "p": [2e9], "o": [-2147483648], "od": []})");
    ASSERT_NE(extreme, nullptr);
    EXPECT_EQ(extreme->getPriceMicros(), std::numeric_limits<int64_t>::max());
}

// The first matching state wins: waiting for the store, then owned, then level too low, then
// available. The test moves the level and the inventory under the same loaded items to show which
// state hides which.
TEST_F(ShopCatalogueTest, LockStatesAreTestedInOrderAndOwnershipComesFromTheInventory) {
    loadCatalogue();
    user()->level = 1;
    // Looks the item up again for each check and dereferences the result directly, so it may only
    // be given ids that are in the catalogue.
    const auto lock = [](int id) { return shop()->getItemById(id)->getLockState(); };
    EXPECT_EQ(lock(101), ShopItemLockState::LevelTooLow) << "minimum level 5";
    EXPECT_EQ(lock(201), ShopItemLockState::Available);
    EXPECT_EQ(shop()->getItemById(101)->getOwnedCount(), 0);

    loadLogin();  // owns the helmet class 101 at level 2, the spear 201 and the potion 301
    EXPECT_EQ(shop()->getItemById(101)->getOwnedCount(), 1);
    EXPECT_EQ(lock(101), ShopItemLockState::Owned) << "owned before the level";
    // The inventory holds the class of 101, not card 103 itself, so ownership has to be decided
    // through the class.
    EXPECT_EQ(lock(103), ShopItemLockState::Owned) << "every card of an owned class";
    EXPECT_EQ(lock(201), ShopItemLockState::Owned);
    EXPECT_EQ(lock(301), ShopItemLockState::Available) << "only weapons and armour count as owned";
    EXPECT_EQ(lock(105), ShopItemLockState::LevelTooLow) << "not owned";
    // A free-standing copy with the id of the owned spear but a real-money price. Both states
    // apply to it, so the result shows which one is tested first.
    auto store = readItem<WeaponShopItem>(
        R"({"id": 201, "t": [1, 0], "n": "x", "p": [1], "o": [], "od": []})");
    EXPECT_EQ(store->getLockState(), ShopItemLockState::WaitingForStoreDetails)
        << "the store's details before ownership";

    // The level is raised above the minimum of 5 first. Left too low, it could make 101
    // LevelTooLow after the purge, and the check could not show that ownership was gone.
    user()->level = 20;
    inventory()->purge();
    // The item was not read again since it was reported as owned, so the lock state is worked out
    // at each call and must not be cached by the item.
    EXPECT_EQ(lock(101), ShopItemLockState::Available) << "sold or lost: no longer owned";
}

// The mask 3 has its two lowest bits set. The first two markets in the list lose the item and the
// other two keep it, so each bit stands for one market.
TEST_F(ShopCatalogueTest, MarketMasksHideItemsInTheirMarkets) {
    const char* item = R"({"id": 1, "n": "x", "p": [], "o": [], "od": [], "m": 3})";
    for (const auto& [market, visible] : std::vector<std::pair<const char*, bool>>{
             {"bazaar", false}, {"myket", false}, {"sibche", true}, {"googleplay", true}}) {
        reloadOptions("market", market);
        EXPECT_EQ(readItem<ShopItemBase>(item)->isVisible(), visible) << market;
    }
    // The options still hold the last market of the loop and this item has no mask, so it is the
    // "a" pair alone that hides it.
    EXPECT_FALSE(readItem<ShopItemBase>(
                     R"({"id": 1, "n": "x", "p": [], "o": [], "od": [], "a": [false, false]})")
                     ->isVisible());
}

// The argument-free getAttackAnimation picks an animation and remembers it, and getAttackSfx
// answers for that pick. The two calls are therefore bound to their order, and the spear pointer
// is not const.
TEST_F(ShopCatalogueTest, TheAttackSoundFollowsTheAttackAnimationChosenLast) {
    loadCatalogue();
    auto* spear = shop()->getItemById<WeaponShopItem>(201);
    EXPECT_EQ(spear->getAttackSfx(), "") << "no animation chosen yet";
    std::set<std::string> seen;
    // Forty picks make a missed animation very unlikely: with three equally likely animations the
    // chance of not seeing them all is below one in a million.
    for (int i = 0; i < 40; ++i) {
        const std::string animation = spear->getAttackAnimation();
        seen.insert(animation);
        // The last character of the animation's name picks the sound: "Attack2" must go with
        // "spear_2.mp3". This works while the names end in a single digit.
        const std::string expected = "spear_" + animation.substr(animation.size() - 1) + ".mp3";
        EXPECT_EQ(spear->getAttackSfx(), expected) << animation;
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Attack1", "Attack2", "Attack3"}));
}

// The five keys "id", "n", "p", "o" and "od" must all be there. An optional key may be left out,
// but most of the malformed ones listed fail the whole item. Two cases still read: a bad second
// entry in "upi", and a bad seventh entry in "cur".
TEST_F(ShopCatalogueTest, MissingOrMistypedKeysFailTheItem) {
    // Has no braces, so that a case can add one more key before closing the object. The item is
    // valid without that key, except for a package, which needs "cur" as well.
    const char* base = R"("id": 1, "n": "x", "p": [1], "o": [0], "od": [0, 0])";
    const struct {
        const char* cls;
        std::string json;
        bool reads;
    } cases[] = {
        {"base", std::string("{") + base + "}", true},
        {"base", R"({"n": "x", "p": [], "o": [], "od": []})", false},
        {"base", R"({"id": 1, "p": [], "o": [], "od": []})", false},
        {"base", R"({"id": 1, "n": "x", "o": [], "od": []})", false},
        {"base", R"({"id": 1, "n": "x", "p": [], "od": []})", false},
        {"base", R"({"id": 1, "n": "x", "p": [], "o": []})", false},
        {"base", R"({"id": "1", "n": "x", "p": [], "o": [], "od": []})", false},
        {"base", R"({"id": 1, "n": "x", "p": ["1"], "o": [], "od": []})", false},
        // Prices the shop cannot show in whole units nor keep in micros.
        {"base", R"({"id": 1, "n": "x", "p": [1.8e13], "o": [], "od": []})", false},
        {"base", R"({"id": 1, "n": "x", "p": [0, 2e308], "o": [], "od": []})", false},
        {"base", R"({"id": 1, "n": "x", "p": [0, 0, -3e9], "o": [], "od": []})", false},
        {"base", R"({"id": 1, "n": "x", "p": [2e9, 0, 5], "o": [], "od": []})", true},
        {"base", std::string("{") + base + R"(, "t": [2]})", false},
        {"base", std::string("{") + base + R"(, "ic": []})", false},
        {"base", std::string("{") + base + R"(, "li": [1, 2]})", false},
        {"base", std::string("{") + base + R"(, "a": [true]})", false},
        {"base", std::string("{") + base + R"(, "m": "all"})", false},
        {"rooster", std::string("{") + base + R"(, "i": [[1, 2]]})", false},
        {"rooster", std::string("{") + base + R"(, "s": [[], [], []]})", false},
        {"rooster", std::string("{") + base + R"(, "upi": [1, "x"]})", true},
        {"armor", std::string("{") + base + R"(, "i": [[1, 2, 3]]})", false},
        {"armor", std::string("{") + base + R"(, "ap": {"head": 5}})", false},
        {"weapon", std::string("{") + base + R"(, "i": [[1, 2, 3], [1, 2]]})", false},
        {"weapon", std::string("{") + base + R"(, "pt": 5})", false},
        {"weapon", std::string("{") + base + R"(, "an": [[], []]})", false},
        {"package", std::string("{") + base + "}", false},
        {"package", std::string("{") + base + R"(, "cur": [1, 2, 3, 4, 5, 6, "x"]})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + " " + c.json);
        const std::string cls = c.cls;
        bool reads = false;
        // The item class is a template argument, so the name from the table has to be turned into
        // a type by hand. Any name not listed falls through to the package branch, so a new class
        // needs its own branch here.
        if (cls == "base") {
            reads = readItem<ShopItemBase>(c.json) != nullptr;
        } else if (cls == "rooster") {
            reads = readItem<RoosterShopItem>(c.json) != nullptr;
        } else if (cls == "armor") {
            reads = readItem<ArmorShopItem>(c.json) != nullptr;
        } else if (cls == "weapon") {
            reads = readItem<WeaponShopItem>(c.json) != nullptr;
        } else {
            reads = readItem<PackageShopItem>(c.json) != nullptr;
        }
        EXPECT_EQ(reads, c.reads);
    }
}

}  // namespace
