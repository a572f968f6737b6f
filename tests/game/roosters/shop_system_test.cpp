/*
 * Drives the whole shop: building the catalogue from a server reply, keeping it in a cache file,
 * applying the store's details and listing items. A reply goes through initFromServer, which fills
 * the catalogue and hands the text to a worker that writes the cache; the version and tag go to
 * the key-value store. After a restart loadItemsFromCache checks the file against the tag and
 * dispatches it again. Tests that look at the file or the stored keys after a successful write
 * call waitForCacheWrites first, since the write runs in the background. The stored version "NA"
 * makes the next start ask for full data.
 */
#include "game/roosters/shop_system.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/events/event_dispatcher.h"
#include "engine/runtime/director.h"
#include "engine/runtime/scheduler.h"
#include "engine/storage/file_utils.h"
#include "engine/storage/key_value_store.h"
#include "game/core/data/game_options.h"
#include "game/core/data/sku_information_event.h"
#include "game/roosters/armor_shop_item.h"
#include "game/roosters/package_shop_item.h"
#include "roosters_test.h"

namespace {

using Galdora::Currency;
using Galdora::ShopItemBase;
using Galdora::ShopItemLockState;
using Galdora::ShopItemType;
using Galdora::ShopSystem;

// Gives the tests a view of the shop's outside effects: the cache file, the stored keys, the
// options and the store events. The helpers act on the same singletons as the shop, so their
// effects last beyond the call.
class ShopSystemTest : public roosters_test::RoostersTest {
  protected:
    // Joins the two parts as they are, so any separator has to come from one of them. It is not
    // static because the writable folder belongs to the running test.
    std::string cachePath() const { return writable.str() + ShopSystem::kCacheFileName; }
    // The fallback tells a key that was never written from one that holds a value: tests pass
    // "unset" to prove that not even "NA" was stored.
    static std::string stored(const char* key, const char* fallback = "") {
        return engine::KeyValueStore::getInstance()->getStringForKey(key, fallback);
    }
    // Every item as one line of what the screens read from it.
    static std::vector<std::string> catalogueDump() {
        std::vector<std::string> lines;
        for (const ShopItemBase* item : shop()->getAllItems()) {
            // A longer line is cut at 255 characters and still ends with a zero, so two items that
            // differ only beyond that point would look equal.
            char line[256];
            // The "%g" format keeps six significant digits, so a smaller change in a price does
            // not show in the dump. The casts match the arguments to the types the format expects.
            std::snprintf(line, sizeof line, "%lld %s %d/%d %s gold=%g gem=%g real=%g lock=%d",
                          static_cast<long long>(item->getId()), item->getName().c_str(),
                          static_cast<int>(item->getType()), item->getSubType(),
                          item->getIcon().c_str(), item->getFinalPriceInGold(),
                          item->getFinalPriceInGem(), item->getFinalPriceInRealMoney(),
                          static_cast<int>(item->getLockState()));
            lines.push_back(line);
        }
        return lines;
    }
    static void useServer(const char* server) {
        rapidjson::Document options = fixture("options.json");
        options["server"].SetString(server, options.GetAllocator());
        Galdora::GameOptions::getInstance()->init(options);
    }
    // Hands over a reply whose message is fine but whose data is null. It returns what the shop
    // answers, which the caller expects to be false.
    static bool fromServerWithoutData() {
        return shop()->initFromServer(parse(R"({"msg": "OK", "data": null})"));
    }
    // Changes the first place where the text occurs and writes the file back without touching the
    // stored tag. A failed assertion leaves only this helper, not the test that called it.
    void flipByte(const std::string& from, const std::string& to) {
        auto* files = engine::FileUtils::getInstance();
        std::string text = files->getStringFromFile(cachePath());
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, from.size(), to);
        ASSERT_TRUE(files->writeStringToFile(text, cachePath()));
    }
    // The event lives on the stack, which is enough because dispatchEvent is finished with it
    // before the function returns. The text is passed on unparsed, so a test can also send
    // something that is not JSON.
    static void postStoreDetails(const std::string& json) {
        Galdora::SkuInformationEvent event(json);
        engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    }
};

TEST_F(ShopSystemTest, TheDispatchBuildsTheCatalogueAndCachesTheReply) {
    loadCatalogue();
    EXPECT_TRUE(shop()->isInitialised());
    // The file, the version and the tag are written behind the catalogue's back by a worker.
    // Without this wait the checks below could run before they exist.
    ShopSystem::waitForCacheWrites();
    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(cachePath()));
    EXPECT_EQ(stored(ShopSystem::kVersionKey), "v42");
    const std::string tag = stored(ShopSystem::kCacheTagKey);
    EXPECT_EQ(tag.size(), 32u);
    EXPECT_EQ(tag.find_first_not_of("0123456789abcdef"), std::string::npos) << tag;
    // The tag is the hash of the file's text exactly as stored, so any rewrite of the file has to
    // store a new tag with it.
    EXPECT_EQ(tag, shop()->getIntegrityHash(
                       engine::FileUtils::getInstance()->getStringFromFile(cachePath())));
    EXPECT_TRUE(engine::Director::getInstance()->getScheduler()->isScheduled(ShopSystem::kTimerKey,
                                                                             shop()));
    EXPECT_EQ(training()->getRoomSize(), 3);
    // The lookup goes by an item's first product id. Item 401 also names "gems_small_list" as its
    // second one, yet that text finds 402.
    EXPECT_EQ(shop()->getItemBySku("gems_small")->getId(), 401);
    EXPECT_EQ(shop()->getItemBySku("gems_small_list")->getId(), 402);
}

// Compares the catalogue before and after as text, because the restart replaces the items and old
// pointers would say nothing about the new ones.
TEST_F(ShopSystemTest, ARestartWithoutDataIsServedFromTheCache) {
    loadCatalogue();
    const std::vector<std::string> before = catalogueDump();
    // Makes sure the comparison below has something to compare; two empty dumps would be equal as
    // well.
    ASSERT_EQ(before.size(), 12u);
    restart();
    EXPECT_FALSE(fromServerWithoutData()) << "no data is no catalogue";
    ASSERT_TRUE(shop()->loadItemsFromCache());
    EXPECT_EQ(catalogueDump(), before);
    EXPECT_TRUE(shop()->isInitialised());
    EXPECT_EQ(training()->getRoomSize(), 3) << "the other systems get their parts again";
    EXPECT_EQ(stored(ShopSystem::kVersionKey), "v42");
    // A good cache must not count as tampering, so the number of reports stays at zero.
    EXPECT_EQ(integrityReports(), 0u);
    // The rewritten cache still checks out.
    restart();
    EXPECT_TRUE(shop()->loadItemsFromCache());
}

TEST_F(ShopSystemTest, AnEditedCacheIsRemovedAndReported) {
    loadCatalogue();
    restart();
    // One letter changes and the length stays the same, so neither the file size nor the JSON
    // syntax gives the edit away; only the hash can.
    flipByte("Iron Helmet", "Iron Helmat");
    EXPECT_FALSE(shop()->loadItemsFromCache());
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(cachePath()));
    // All traces go together: the file is removed, the version is reset, one report is sent and no
    // item is left from the edited text.
    EXPECT_EQ(stored(ShopSystem::kVersionKey), "NA");
    EXPECT_EQ(integrityReports(), 1u);
    EXPECT_TRUE(shop()->getAllItems().empty());
}

// The file itself is untouched. Only the server in the options differs, so the server must be part
// of what the tag is computed from.
TEST_F(ShopSystemTest, ACacheWrittenForAnotherServerFailsItsCheck) {
    loadCatalogue();
    restart();
    useServer("us-1");
    EXPECT_FALSE(shop()->loadItemsFromCache());
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(cachePath()));
    EXPECT_EQ(stored(ShopSystem::kVersionKey), "NA");
    EXPECT_EQ(integrityReports(), 1u);
}

TEST_F(ShopSystemTest, NoCacheFileAsksForFullDataWithoutAReport) {
    // An old version is stored first, so that "NA" afterwards proves loadItemsFromCache reset it.
    // A missing file is an ordinary case and sends no report.
    engine::KeyValueStore::getInstance()->setStringForKey(ShopSystem::kVersionKey, "v41");
    EXPECT_FALSE(shop()->loadItemsFromCache());
    EXPECT_EQ(stored(ShopSystem::kVersionKey), "NA");
    EXPECT_EQ(integrityReports(), 0u);
}

TEST_F(ShopSystemTest, ACacheWhoseDispatchFailsIsRemovedLikeABadOne) {
    // A well-tagged cache this client cannot dispatch (here: no "packages").
    rapidjson::Document reply = roosterFixture("base_info.json");
    reply["data"].RemoveMember("packages");
    // Calls cacheItems directly and skips the dispatch, which would refuse this reply and write
    // nothing. That gives a file with a matching tag but unusable content.
    shop()->cacheItems(reply);
    ShopSystem::waitForCacheWrites();
    ASSERT_EQ(stored(ShopSystem::kVersionKey), "v42");
    restart();
    EXPECT_FALSE(shop()->loadItemsFromCache());
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(cachePath()));
    EXPECT_EQ(stored(ShopSystem::kVersionKey), "NA");
    EXPECT_EQ(integrityReports(), 0u) << "the tag was right";
}

TEST_F(ShopSystemTest, AFailedDispatchWritesNoCache) {
    const char* required[] = {"armors", "weapons", "consumable", "packages"};
    for (const char* key : required) {
        SCOPED_TRACE(key);
        rapidjson::Document reply = roosterFixture("base_info.json");
        // The key stays but now holds an empty object instead of an array, so this tests the type
        // and not only whether the key is there.
        reply["data"][key].SetObject();
        EXPECT_FALSE(shop()->initFromServer(reply));
        EXPECT_FALSE(shop()->isInitialised());
        EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(cachePath()));
        // Nothing was stored at all, so a failed reply leaves an earlier version as it was. The
        // loop relies on this too, because each round expects a store the round before has not
        // touched.
        EXPECT_EQ(stored(ShopSystem::kVersionKey, "unset"), "unset");
    }
    EXPECT_FALSE(shop()->initFromServer(parse(R"({"msg": "OK"})")));
}

TEST_F(ShopSystemTest, AConfigurationThatFailsToReadFailsTheDispatchAndCachesNothing) {
    rapidjson::Document reply = roosterFixture("base_info.json");
    reply["data"]["config"]["p"].SetInt(5);  // the pattern table is text
    // The four item arrays are good here, so it is the configuration alone that fails the reply.
    // The shop must not call itself initialised with only a part of the data read.
    EXPECT_FALSE(shop()->initFromServer(reply));
    EXPECT_FALSE(shop()->isInitialised());
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(cachePath()));
    EXPECT_EQ(stored(ShopSystem::kVersionKey, "unset"), "unset");
    EXPECT_EQ(stored(ShopSystem::kCacheTagKey, "unset"), "unset");
}

TEST_F(ShopSystemTest, ARewriteNeverLeavesTheCacheMissingAndACutTextIsNeverStored) {
    loadCatalogue();
    ShopSystem::waitForCacheWrites();
    const std::string good = engine::FileUtils::getInstance()->getStringFromFile(cachePath());
    const std::string tag = stored(ShopSystem::kCacheTagKey);

    // A number that parsed to infinity: the writer refuses it midway.
    rapidjson::Document reply = roosterFixture("base_info.json");
    reply["data"]["version"].SetString("v43");
    // rapidjson's writer returns false when it meets infinity, and by then it has already put out
    // the text before it. Using that output without looking at the result would store a cut file.
    reply["data"]["armors"][0]["or"].SetDouble(parse("[2e308]")[0].GetDouble());
    shop()->updateCachedItems(reply);
    EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile(cachePath()), good)
        << "the old cache stays whole: neither removed first nor replaced by a cut text";
    // The old tag has to stay along with the old file, since the two only match each other.
    EXPECT_EQ(stored(ShopSystem::kCacheTagKey), tag);
    EXPECT_EQ(stored(ShopSystem::kVersionKey), "NA") << "the next start asks for full data";

    // A good rewrite replaces it and leaves no temporary file beside it.
    const auto files = engine::FileUtils::getInstance()->listFiles(writable.str());
    shop()->updateCachedItems(roosterFixture("base_info.json"));
    ShopSystem::waitForCacheWrites();
    // The failed rewrite had set "NA", so seeing "v42" proves that this second rewrite really
    // reached the disk.
    EXPECT_EQ(stored(ShopSystem::kVersionKey), "v42");
    EXPECT_EQ(engine::FileUtils::getInstance()->listFiles(writable.str()), files);
}

TEST_F(ShopSystemTest, ACacheThatCannotReachTheDiskStoresNoVersionNorTag) {
    // The cache's place is taken by a folder: the worker's write fails.
    std::filesystem::create_directory(cachePath());
    // With "v41" stored first, "NA" below shows that the old version was reset. Had it stayed, the
    // next start would claim data that no cache holds.
    engine::KeyValueStore::getInstance()->setStringForKey(ShopSystem::kVersionKey, "v41");
    loadCatalogue();
    EXPECT_TRUE(shop()->isInitialised()) << "the catalogue stands without its cache";
    ShopSystem::waitForCacheWrites();
    EXPECT_EQ(stored(ShopSystem::kVersionKey), "NA") << "the next start asks for full data";
    EXPECT_EQ(stored(ShopSystem::kCacheTagKey, "unset"), "unset");
}

TEST_F(ShopSystemTest, ACatalogueReReadReplacesTheItemWhole) {
    loadCatalogue();
    ASSERT_NE(shop()->getItemBySku("gems_small"), nullptr);
    // Holds four cases in one list: a changed item, an item with a new store product, one that
    // lacks required keys, and one whose id the catalogue does not know.
    const rapidjson::Document items = parse(R"([
        {"id": 101, "t": [2, 20], "n": "Iron Helmet", "p": [0, 0, 700, 0, 0, 0],
         "o": [0, 0, 0, 0, 0, 0], "od": [0, 0], "upi": [101, 1, 10, 300]},
        {"id": 401, "t": [7, 41], "n": "Gems", "p": [4, 0, 0, 0, 0, 0], "o": [0, 0, 0, 0, 0, 0],
         "od": [0, 0], "sku": ["gems_new"], "cur": [0, 10, 0, 0, 0, 0]},
        {"id": 201, "n": "unreadable"},
        {"id": 999, "n": "not in the catalogue", "p": [], "o": [], "od": []}])");
    shop()->updateItems(items);

    // The list does not say which class an item has, so the class is taken from the item being
    // replaced. The pointer is fetched after the update for the same reason: the item was replaced
    // whole.
    auto* helmet = shop()->getItemById<Galdora::ArmorShopItem>(101);
    ASSERT_NE(helmet, nullptr) << "the class stays";
    EXPECT_EQ(helmet->getFinalPriceInGold(), 700);
    EXPECT_EQ(helmet->getDescription(), "") << "the old description is gone";
    EXPECT_EQ(helmet->getItemFromClass(2), 0) << "the old class members are gone";
    EXPECT_EQ(helmet->getFinalPrice(Currency::Gem), 0);

    // The lookup by product must follow the replacement: the old text no longer finds 401 and the
    // new one does.
    EXPECT_EQ(shop()->getItemBySku("gems_small"), nullptr) << "the old store product is gone";
    EXPECT_EQ(shop()->getItemBySku("gems_new"), shop()->getItemById(401));
    EXPECT_EQ(shop()->getItemById(201)->getName(), "Spear") << "a failed re-read keeps the item";
    // Updating only replaces items that are already there; an unknown id is ignored and not added.
    EXPECT_EQ(shop()->getItemById(999), nullptr);
}

TEST_F(ShopSystemTest, TheLaterOfTwoItemsWithOneIdStays) {
    // The weapons are read after the armours, so "second" replaces "first". The large id is 2 to
    // the power of 32 plus 5: cut to 32 bits it would be 5 as well and would overwrite "second".
    // The reply has no configuration and still succeeds.
    const rapidjson::Document reply = parse(R"({"data": {
        "armors": [{"id": 5, "n": "first", "p": [], "o": [], "od": []}],
        "weapons": [{"id": 5, "n": "second", "p": [], "o": [], "od": []},
                    {"id": 4294967301, "n": "too large", "p": [], "o": [], "od": []}],
        "consumable": [], "packages": []}})");
    ASSERT_TRUE(shop()->initFromServer(reply));
    ASSERT_EQ(shop()->getAllItems().size(), 1u);
    EXPECT_EQ(shop()->getItemById(5)->getName(), "second");
}

TEST_F(ShopSystemTest, StoreDetailsChangeThePriceTexts) {
    loadCatalogue();
    // Sends one query with the product ids joined by commas. Item 403 costs gems, so it is not
    // part of it.
    shop()->updateSKUsFromMarket();
    EXPECT_EQ(storeQueries(), std::vector<std::string>{"gems_small,gems_small_list"});

    const ShopItemBase* gems = shop()->getItemById(401);
    EXPECT_EQ(gems->getLockState(), ShopItemLockState::WaitingForStoreDetails);
    postStoreDetails(R"({"productId": "gems_small", "price": "3,50 €",
                         "price_amount_micros": 3500000, "price_currency_code": "EUR"})");
    EXPECT_EQ(gems->getRealPriceText(), "3,50 €");
    EXPECT_FLOAT_EQ(gems->getFinalPriceInRealMoney(), 3.5f);
    EXPECT_EQ(gems->getCurrencyCode(), "EUR");
    EXPECT_EQ(gems->getLockState(), ShopItemLockState::Available);
    // Item 401 names "gems_small_list" as its second product, which is item 402 at 6.25. Its list
    // price is copied from there and not computed from its own sale.
    EXPECT_EQ(gems->getOriginalRealPriceText(), "6.25")
        << "the list price is the shown price of the second product";

    // One answer changes two items: the shown price of 402 and, through the link, the list price
    // of 401.
    postStoreDetails(R"({"productId": "gems_small_list", "price": "5,99 €"})");
    EXPECT_EQ(shop()->getItemById(402)->getRealPriceText(), "5,99 €");
    EXPECT_EQ(gems->getOriginalRealPriceText(), "5,99 €");

    // An unknown product or a text that is not JSON changes no price.
    postStoreDetails(R"({"productId": "unknown", "price": "1"})");
    postStoreDetails("not json");
    EXPECT_EQ(gems->getRealPriceText(), "3,50 €");
    EXPECT_EQ(gems->getOriginalRealPriceText(), "5,99 €");

    // After a purge nothing listens any more.
    shop()->purge();
    postStoreDetails(R"({"productId": "gems_small", "price": "9"})");
    EXPECT_TRUE(shop()->getAllItems().empty());
    shop()->updateSKUsFromMarket();
    EXPECT_EQ(storeQueries().back(), "") << "no real-money items, an empty query";
}

TEST_F(ShopSystemTest, StoreDetailsReachEveryItemOfTheProductAndRereadListPrices) {
    rapidjson::Document reply = roosterFixture("base_info.json");
    auto& allocator = reply.GetAllocator();
    // A second pack selling the same product, read after the first.
    rapidjson::Value twin(reply["data"]["packages"][0], allocator);
    twin["id"].SetInt(404);
    reply["data"]["packages"].PushBack(twin, allocator);
    ASSERT_TRUE(shop()->initFromServer(reply));
    EXPECT_EQ(shop()->getItemBySku("gems_small")->getId(), 404) << "the later item wins";

    // The lookup by product returns only 404, but the answer has to reach 401 too. Going through
    // getItemBySku alone would leave the first pack without its price.
    postStoreDetails(R"({"productId": "gems_small", "price": "3,50 €"})");
    for (int id : {401, 404}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(shop()->getItemById(id)->getRealPriceText(), "3,50 €");
        EXPECT_EQ(shop()->getItemById(id)->getOriginalRealPriceText(), "6.25");
    }

    // Items read again take their own list price; the next answer, of any product, copies
    // the linked product's shown price back.
    shop()->updateItems(
        parse(R"([{"id": 401, "t": [7, 41], "n": "Small Gem Pack", "p": [5, 0, 0, 0, 0, 0],
        "o": [20, 0, 0, 0, 0, 0], "od": [0, 0], "sku": ["gems_small", "gems_small_list"],
        "cur": [0, 50, 0, 0, 0, 0]}])"));
    EXPECT_NE(shop()->getItemById(401)->getOriginalRealPriceText(), "6.25");
    // No item sells this product, so the answer changes no shown price. It still makes the shop
    // copy the linked list prices again, which is how 401 gets 6.25 back.
    postStoreDetails(R"({"productId": "unknown", "price": "1"})");
    EXPECT_EQ(shop()->getItemById(401)->getOriginalRealPriceText(), "6.25");
}

TEST_F(ShopSystemTest, TheIranianFlavourIgnoresStoreDetails) {
    rapidjson::Document options = fixture("options.json");
    options["flavor"].SetString("iran");
    // The flavour is set before the catalogue is loaded, so the items are read under it. The price
    // then shows as the whole number "4", where the global flavour shows "4.00".
    Galdora::GameOptions::getInstance()->init(options);
    loadCatalogue();
    const ShopItemBase* gems = shop()->getItemById(401);
    EXPECT_EQ(gems->getRealPriceText(), "4");
    postStoreDetails(R"({"productId": "gems_small", "price": "9"})");
    EXPECT_EQ(gems->getRealPriceText(), "4");
}

TEST_F(ShopSystemTest, ListsAndGroupsOfTheCatalogue) {
    loadCatalogue();
    const auto ids = [](const std::vector<ShopItemBase*>& items) {
        std::vector<long long> out;
        for (const ShopItemBase* item : items) {
            out.push_back(item->getId());
        }
        return out;
    };
    using Ids = std::vector<long long>;
    // Two lists for one type: getItemsByType leaves out 29911 and 29931, and getAllItemsByType
    // returns them as well. A caller that picks the wrong one shows or loses these two.
    EXPECT_EQ(ids(shop()->getItemsByType(ShopItemType::Armor)), (Ids{101, 102, 103, 105}));
    EXPECT_EQ(ids(shop()->getAllItemsByType(ShopItemType::Armor)),
              (Ids{101, 102, 103, 105, 29911, 29931}));
    // Item 202 is not visible in this client and is still returned, so this list does not check
    // visibility for its caller.
    EXPECT_EQ(ids(shop()->getItemsByTypeAndSubType(ShopItemType::Weapon, 3)), (Ids{202}));
    EXPECT_EQ(ids(shop()->getItemsByCurrency(Currency::Gem)), (Ids{201, 403}));
    EXPECT_EQ(ids(shop()->getAllItemsByType(ShopItemType::Package)), (Ids{401, 402}))
        << "an untyped item is no package";
    const Ids ordered = ids(shop()->getAllItemsOrdered());
    // Only the last three places are pinned, not the order before them; the subtraction needs a
    // list of at least three items.
    EXPECT_EQ(Ids(ordered.end() - 3, ordered.end()), (Ids{201, 101, 401}));
    EXPECT_EQ(shop()->getMaxSaleTime(), 2000000);
    EXPECT_TRUE(shop()->getNewItemExists());
    EXPECT_TRUE(shop()->getNewItemExists(ShopItemType::Armor));
    EXPECT_FALSE(shop()->getNewItemExists(ShopItemType::Weapon));

    // Turns the pointers into ids so that the groups can be compared. A level whose list is empty
    // creates no entry in the result and would go unnoticed.
    const auto groups = [](const ShopSystem::ItemsByLevel& byLevel) {
        std::map<int, Ids> out;
        for (const auto& [level, items] : byLevel) {
            for (const auto* item : items) {
                out[level].push_back(item->getId());
            }
        }
        return out;
    };
    // The key is the minimum level. The cards 102 and 103 of the helmet's class do not appear
    // beside 101, while 105 is listed although its level of 50 is out of reach.
    EXPECT_EQ(groups(shop()->getRoosterItemsGroupedByMinLevel(false)),
              (std::map<int, Ids>{{0, {301}}, {1, {201}}, {5, {101}}, {50, {105}}}));
    loadLogin();
    EXPECT_EQ(groups(shop()->getRoosterItemsGroupedByMinLevel(true)),
              (std::map<int, Ids>{{50, {105}}}))
        << "owned items and consumables are hidden";
}

TEST_F(ShopSystemTest, SecretShopOfferAndEasterEggs) {
    shop()->addSecretShopItemsId(201, Currency::Gem);
    shop()->addSecretShopItemsId(101, Currency::Gold);
    shop()->setSecretShopExpiryDate(4102444800);
    // The index counts from zero. Outside the list an id is 0 but a currency is -1, so callers
    // need a different check for each.
    EXPECT_EQ(shop()->getSecretShopItemsId(1), 101);
    EXPECT_EQ(shop()->getSecretShopItemsId(2), 0);
    EXPECT_EQ(shop()->getSecretShopItemsCurrency(0), 2);
    EXPECT_EQ(shop()->getSecretShopItemsCurrency(-1), -1);
    EXPECT_EQ(shop()->getSecretShopItemsCurrencyByItemId(101), 3);
    EXPECT_EQ(shop()->getSecretShopItemsCurrencyByItemId(7), -1);

    // Only entries that begin with two whole numbers are kept: [7] is too short, 3 is no list and
    // 1.5 is not whole. Of [9, 1, 4] the first two numbers are used.
    const rapidjson::Document config = parse(
        R"({"easterEggsCost": [[5, 2], [7], 3, [1.5, 2], [9, 1, 4]],
            "easterEggsRechargeTime": 4102444800})");
    shop()->setEasterEggInfo(config);
    // A second call adds to the costs instead of replacing them, and without a recharge time it
    // keeps the one already set.
    shop()->setEasterEggInfo(parse(R"({"easterEggsCost": [[6, 3]]})"));
    EXPECT_EQ(shop()->getEasterEggCosts(),
              (std::vector<std::pair<float, float>>{{5, 2}, {9, 1}, {6, 3}}));
    // The value is larger than a signed 32-bit integer can hold, so a narrower type anywhere on
    // the way would change it.
    EXPECT_EQ(shop()->getEasterEggRechargeTime(), 4102444800);

    loadCatalogue();
    // The purge does not treat all state alike: the secret shop's offer stays, while the egg
    // costs, the recharge time and the initialised flag are reset.
    shop()->purge();
    EXPECT_EQ(shop()->getSecretShopItemsCount(), 2u) << "the offer outlives a purge";
    EXPECT_TRUE(shop()->getEasterEggCosts().empty());
    EXPECT_EQ(shop()->getEasterEggRechargeTime(), 0);
    EXPECT_FALSE(shop()->isInitialised());
}

}  // namespace
