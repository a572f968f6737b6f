/*
 * Builds the item catalogue from a base-info reply and passes the reply's other parts to the
 * systems that use them, then queues the reply's text for a background cache write. A later start
 * can load that file back through the same initFromServer path, once its stored tag matches a
 * freshly computed one. The catalogue map owns the items, while two tables keyed by store product
 * hold plain pointers into it, so those tables have to be cleared or rebuilt whenever items are
 * replaced. Store answers arrive as events and reach their items through these tables, and a
 * one-second timer ticks the items once the user is loaded.
 */
#include "game/roosters/shop_system.h"

#include <openssl/evp.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>

#include "engine/events/event_dispatcher.h"
#include "engine/events/event_listener.h"
#include "engine/runtime/director.h"
#include "engine/runtime/scheduler.h"
#include "engine/storage/background_file_writer.h"
#include "engine/storage/file_utils.h"
#include "engine/storage/key_value_store.h"
#include "game/core/data/build_settings.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/data/parser_helper.h"
#include "game/core/data/sku_information_event.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/notification_system.h"
#include "game/core/services/platform_helper.h"
#include "game/core/services/user_system.h"
#include "game/roosters/armor_shop_item.h"
#include "game/roosters/consumable_shop_item.h"
#include "game/roosters/inventory_system.h"
#include "game/roosters/package_shop_item.h"
#include "game/roosters/training_system.h"
#include "game/roosters/weapon_shop_item.h"
#include "game/shop/daily_login_system.h"
#include "game/shop/live_ops_system.h"
#include "game/shop/piggy_bank_manager.h"
#include "game/shop/quest_system.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;

// The tag stored when the digest cannot be computed; it never equals a digest.
constexpr const char* kFallbackTag = "invalid";
// What a missing tag reads as; never equals a digest either.
constexpr const char* kShopSystemMissingTag = "placeholder";
// Compared with GameOptions::getFlavor; under this flavour applyStoreDetails ignores store
// answers.
constexpr int kShopSystemIranianFlavor = 1;

// Gives access to the owning pointer itself, so that destroyInstance and waitForCacheWrites can
// work on the singleton without creating it as getInstance would.
std::unique_ptr<ShopSystem>& shopSystemInstanceSlot() {
    static std::unique_ptr<ShopSystem> instance;
    return instance;
}

// MD5 (lower-case hex) of the parts one after the other, without joining them; empty on failure.
std::string md5Hex(std::initializer_list<std::string_view> parts) {
    // EVP_MAX_MD_SIZE fits every digest OpenSSL offers. MD5 fills 16 bytes of it and reports that
    // in size, which gives 32 hex characters.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                    EVP_MD_CTX_free);
    // The checks are chained through ok: after a null context or a failed call, the later EVP
    // calls are skipped by short-circuit evaluation.
    bool ok = context && EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) == 1;
    for (std::string_view part : parts) {
        ok = ok && EVP_DigestUpdate(context.get(), part.data(), part.size()) == 1;
    }
    // An empty string can serve as the failure result because a computed digest always has 32
    // characters.
    if (!ok || EVP_DigestFinal_ex(context.get(), digest, &size) != 1) {
        return {};
    }
    static const char* const kHex = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    // Each byte gives two characters, high half first: 0x3f becomes "3" and then "f".
    for (unsigned int i = 0; i < size; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0x0f];
    }
    return hex;
}

// The cache's tag: MD5 of the server base address, the text and the salt; the fallback when
// the digest cannot be computed. Any thread.
std::string integrityTag(std::string_view serverBase, std::string_view text,
                         std::string_view salt) {
    // The order of the parts belongs to the tag's format. Changing it makes the tags already
    // stored mismatch, and their caches are then dropped at the next load.
    const std::string digest = md5Hex({serverBase, text, salt});
    return digest.empty() ? kFallbackTag : digest;
}

engine::Scheduler* shopSystemScheduler() {
    return engine::Director::getInstance()->getScheduler();
}

}  // namespace

// Created on first use. The constructor is private, so std::make_unique cannot reach it and the
// object is made with new inside this member.
ShopSystem* ShopSystem::getInstance() {
    auto& instance = shopSystemInstanceSlot();
    if (!instance) {
        instance.reset(new ShopSystem());
    }
    return instance.get();
}

// Runs the destructor and leaves the slot empty, so the next getInstance starts with a new, empty
// catalogue. Item pointers obtained before this call become invalid.
void ShopSystem::destroyInstance() {
    shopSystemInstanceSlot().reset();
}

ShopSystem::~ShopSystem() {
    // The writer's destructor waits for the cache writes and stores their tags.
    _cacheWriter.reset();
    // Both the listener's callback and the timer's callback capture this, so both have to be
    // detached before the object is gone.
    stopListeningForStoreDetails();
    // The director may already have been torn down at this point, in which case there is no
    // scheduler to unschedule from.
    if (engine::Director::hasInstance()) {
        shopSystemScheduler()->unschedule(kTimerKey, this);
    }
}

// Reads one list into the shared catalogue. An entry that does not read is skipped and the rest of
// the list goes on. All lists share one id space, so with an armour and a weapon of id 5 the list
// read later wins.
template <class Item>
void ShopSystem::addItems(const Json& data, const char* key) {
    const Json& list = ParserHelper::getArray(ParserHelper::getMember(data, key));
    for (const Json& entry : list.GetArray()) {
        // The id is cast to int and compared with the full 64-bit value: 4294967301 would narrow
        // to 5, differs from it, and is skipped instead of taking the place of item 5.
        auto item = std::make_unique<Item>();
        // The catalogue is keyed by 32-bit ids; an id outside that range cannot be keyed.
        if (!item->initFromJson(entry) || item->getId() != static_cast<int>(item->getId())) {
            continue;
        }
        const int id = static_cast<int>(item->getId());
        // Assigning over an existing id destroys the earlier item. No product table points at it
        // yet, since indexSkus runs after the lists are read.
        _items[id] = std::move(item);
    }
}

bool ShopSystem::initFromServer(const Json& reply, std::string_view text) {
    // The store products point into the catalogue, so they go with it.
    _itemsBySku.clear();
    _listPricedBy.clear();
    _items.clear();
    try {
        const Json& data = ParserHelper::getValueByKey<const Json&>(reply, "data");
        // The secret shop and each of its parts are optional: a missing one is skipped and does
        // not make the reply fail. The chain factor is read first because the chain rewards take
        // it as an argument, with 0 when absent.
        if (ParserHelper::memberValid(data, "secretShop")) {
            const Json& secretShop = data["secretShop"];
            const double chainFactor =
                ParserHelper::memberValid(secretShop, "dailyChainFactor")
                    ? ParserHelper::getValueByKey<double>(secretShop, "dailyChainFactor")
                    : 0.0;
            if (ParserHelper::memberValid(secretShop, "dailyRewards")) {
                DailyLoginSystem::getInstance()->initDailyRewards(secretShop["dailyRewards"]);
            }
            if (ParserHelper::memberValid(secretShop, "dailyChainInfos")) {
                DailyLoginSystem::getInstance()->initDailyChainRewards(
                    secretShop["dailyChainInfos"], chainFactor);
            }
        }
        QuestSystem::getInstance()->initBaseQuests(data);
        if (ParserHelper::memberValid(data, "trainingRooms")) {
            TrainingSystem::getInstance()->initTrainingRooms(data["trainingRooms"]);
        }
        addItems<ArmorShopItem>(data, "armors");
        addItems<WeaponShopItem>(data, "weapons");
        NotificationSystem::getInstance()->initServerMessages(data);
        addItems<ConsumableShopItem>(data, "consumable");
        addItems<PackageShopItem>(data, "packages");
        // Comes after the four item lists, because the tables store pointers to the items that
        // ended up in the catalogue, and before the store listener starts, because its callback
        // looks products up in them.
        indexSkus();
        // A configuration that fails to read must not open the map on the default table, nor
        // be cached under its version for every later start.
        if (!GameOptions::getInstance()->initServerConfig(data)) {
            return false;
        }
        UserSystem::getInstance()->initConfig(data);
        PiggyBankManager::getInstance()->initConfig(data);
        // The pair of this and kTimerKey identifies the timer; the destructor passes the same pair
        // to unschedule it.
        shopSystemScheduler()->schedule([this](float elapsed) { oneSecondUpdate(elapsed); }, this,
                                        1.0f, false, kTimerKey);
        listenForStoreDetails();
        // Takes the whole reply, unlike the systems above, which take its "data" member or parts
        // of it.
        LiveOpsSystem::getInstance()->init(reply);
    } catch (const std::invalid_argument&) {
        // Only std::invalid_argument is turned into false; another exception type would pass on to
        // the caller. Returning here skips the cache write, so the previous cache is not replaced
        // by a reply that failed.
        return false;
    }
    // Only a reply that went through whole is worth serving again.
    updateCachedItems(reply, text);
    // Set once the cache write has been queued; it says nothing about the file being on disk yet.
    _initialised = true;
    return true;
}

std::string ShopSystem::cachePath() {
    return engine::FileUtils::getInstance()->getWritablePath() + kCacheFileName;
}

void ShopSystem::updateCachedItems(const Json& reply, std::string_view text) {
    // The write replaces the old file atomically: removing it first would leave a start killed
    // in between without any cache.
    cacheItems(reply, text);
}

void ShopSystem::cacheItems(const Json& reply, std::string_view text) {
    // Written from the reply's own text when it is at hand, serialised otherwise.
    std::string contents;
    // The text is copied, because the write outlives this call and the caller's buffer may not.
    // When serialising fails, contents stays empty and the check below handles it.
    if (!text.empty()) {
        contents.assign(text);
    } else if (auto serialised = ParserHelper::compactText(reply)) {
        contents = std::move(*serialised);
    }
    auto* store = engine::KeyValueStore::getInstance();
    if (contents.empty()) {
        store->setStringForKey(kVersionKey, kNoVersion);
        return;
    }
    // Stays empty when the reply has no "data" or no readable "version"; the completion callback
    // then leaves the stored version alone.
    std::optional<std::string> version;
    if (reply.IsObject() && reply.HasMember("data")) {
        version = ParserHelper::tryGetValueByKey<std::string>(reply["data"], "version");
    }
    // The writer is given the main thread's queue, through which the completion callback gets back
    // from the worker to the main thread.
    if (!_cacheWriter) {
        _cacheWriter = std::make_unique<engine::BackgroundFileWriter>(
            shopSystemScheduler()->getMainThreadQueue());
    }
    // The version and the tag are stored once the file is whole on disk: a start killed in
    // between finds the old file under its old tag.
    _cacheWriter->write(
        cachePath(), std::move(contents),
        [serverBase = GameOptions::getInstance()->getServerBaseAddress(),
         salt = BuildSettings::getInstance()->getItemsCacheSalt()](std::string_view written) {
            // Runs on the worker thread. The base address and the salt were copied into the
            // callback on the main thread, so no singleton is read from here.
            return integrityTag(serverBase, written, salt);
        },
        [version](bool written, const std::string& tag) {
            // Captures only the version, not this, so it does not depend on the state of the
            // ShopSystem when it runs.
            auto* store = engine::KeyValueStore::getInstance();
            if (!written) {
                store->setStringForKey(kVersionKey, kNoVersion);
                return;
            }
            if (version) {
                store->setStringForKey(kVersionKey, *version);
            }
            store->setStringForKey(kCacheTagKey, tag.empty() ? kFallbackTag : tag);
        });
}

// Looks at the slot directly, so that waiting never creates the singleton, nor a writer when
// nothing was ever written.
void ShopSystem::waitForCacheWrites() {
    auto& instance = shopSystemInstanceSlot();
    if (instance && instance->_cacheWriter) {
        instance->_cacheWriter->waitForWrites();
    }
}

// Uses the same function as the cache writer. Unchanged bytes under the same base address and salt
// therefore give the stored tag again, which is what loadItemsFromCache checks.
std::string ShopSystem::getIntegrityHash(std::string_view text) const {
    return integrityTag(GameOptions::getInstance()->getServerBaseAddress(), text,
                        BuildSettings::getInstance()->getItemsCacheSalt());
}

void ShopSystem::discardCache() {
    // A write still queued would bring the file back, and its tag.
    waitForCacheWrites();
    if (GameHelpers::fileExist(cachePath())) {
        GameHelpers::removeFile(cachePath());
    }
    // Has to follow the wait above: the completion of a pending write would otherwise store its
    // own version over this one. The old tag stays in the store, but a load tests for the file
    // before it reads the tag.
    engine::KeyValueStore::getInstance()->setStringForKey(kVersionKey, kNoVersion);
}

// Goes through file, tag, parsing and dispatch in that order, and every failure ends in
// discardCache. The catalogue is purged only after the text has parsed, so a missing or
// mismatching file leaves the current items in place.
bool ShopSystem::loadItemsFromCache() {
    // The file and its tag are only a matching pair once a pending write has completed; reading in
    // between could compare a new file with an old tag.
    waitForCacheWrites();
    // Even without a file the discard is needed, because the stored version may still name a cache
    // that no longer exists.
    if (!GameHelpers::fileExist(cachePath())) {
        discardCache();
        return false;
    }
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(cachePath());
    const std::string stored =
        engine::KeyValueStore::getInstance()->getStringForKey(kCacheTagKey, kShopSystemMissingTag);
    // A missing tag fails here as well, since its placeholder differs from any digest. So does a
    // file written for another server address, as the address is part of the digest.
    if (getIntegrityHash(text) != stored) {
        AnalyticsWrapper::trackEvent(kCacheIntegrityEvent);
        discardCache();
        return false;
    }
    rapidjson::Document reply;
    if (!ParserHelper::parseDocument(text, reply)) {
        discardCache();
        return false;
    }
    // Clears what initFromServer leaves alone: the easter-egg costs, which would otherwise be
    // appended to, and the initialised flag, which then stays false if the dispatch fails.
    purge();
    // Success queues a write of this same text again. On failure nothing was queued, and the
    // discard removes the file so that the next start does not repeat the same failing load.
    if (!initFromServer(reply, text)) {
        discardCache();
        return false;
    }
    return true;
}

// The product tables are emptied before the items they point to. ShopItemBase pointers handed out
// earlier are invalid after this call.
void ShopSystem::purge() {
    waitForCacheWrites();
    _itemsBySku.clear();
    _listPricedBy.clear();
    _items.clear();
    _easterEggCosts.clear();
    _easterEggRechargeTime = 0;
    stopListeningForStoreDetails();
    _initialised = false;
}

// The old listener is removed first: this runs for every reply that gets this far, and two
// listeners would apply each store answer twice.
void ShopSystem::listenForStoreDetails() {
    stopListeningForStoreDetails();
    _storeDetailsListener = engine::EventListenerCustom::create(
        kStoreDetailsEvent, [this](engine::EventCustom* event) { customEventsCallback(event); });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        _storeDetailsListener.get(), 1);
}

// Can be called repeatedly or with no listener set. The reference is dropped even when the
// director is already gone and there is no dispatcher to remove it from.
void ShopSystem::stopListeningForStoreDetails() {
    if (_storeDetailsListener && engine::Director::hasInstance()) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(
            _storeDetailsListener.get());
    }
    _storeDetailsListener = nullptr;
}

void ShopSystem::oneSecondUpdate(float elapsed) {
    if (!UserSystem::getInstance()->loaded) {
        return;
    }
    for (const auto& [id, item] : _items) {
        item->oneSecondUpdate(elapsed);
    }
}

// The catalogue is keyed by item id, so this is a linear search. The first match in id order
// decides: if it is not a RoosterShopItem the result is null, and later items are not tried.
RoosterShopItem* ShopSystem::getItemByUniqueId(int64_t uniqueId) const {
    for (const auto& [id, item] : _items) {
        if (item->getUniqueId() == uniqueId) {
            return dynamic_cast<RoosterShopItem*>(item.get());
        }
    }
    return nullptr;
}

// The lookup asks for a RoosterShopItem, so an item of another class also gives 0.
int ShopSystem::getParentId(int id) const {
    if (id <= 0) {
        return 0;
    }
    const auto* item = getItemById<RoosterShopItem>(id);
    return item ? item->getBaseItemId() : 0;
}

// The pointers are not owned by the caller. They last until the item is replaced by updateItems or
// the catalogue is emptied by purge or a new reply.
std::vector<ShopItemBase*> ShopSystem::getAllItems() const {
    std::vector<ShopItemBase*> items;
    items.reserve(_items.size());
    for (const auto& [id, item] : _items) {
        items.push_back(item.get());
    }
    return items;
}

std::vector<ShopItemBase*> ShopSystem::getAllItemsOrdered() const {
    std::vector<ShopItemBase*> items = getAllItems();
    // A stable sort keeps id order among equal keys: items 3, 7 and 9 with orders 5, 2 and 5 come
    // out as 7, 3, 9.
    std::stable_sort(items.begin(), items.end(), [](const ShopItemBase* a, const ShopItemBase* b) {
        return a->getOrder() < b->getOrder();
    });
    return items;
}

std::vector<ShopItemBase*> ShopSystem::getItemsByType(ShopItemType type) const {
    std::vector<ShopItemBase*> items;
    for (const auto& [id, item] : _items) {
        if (item->isOfType(type) && item->isVisible()) {
            items.push_back(item.get());
        }
    }
    return items;
}

std::vector<ShopItemBase*> ShopSystem::getAllItemsByType(ShopItemType type) const {
    std::vector<ShopItemBase*> items;
    for (const auto& [id, item] : _items) {
        if (item->isOfType(type)) {
            items.push_back(item.get());
        }
    }
    return items;
}

// The subtype is a plain int, not ShopItemSubType, because the server may send values the enum
// does not name.
std::vector<ShopItemBase*> ShopSystem::getItemsByTypeAndSubType(ShopItemType type,
                                                                int subType) const {
    std::vector<ShopItemBase*> items;
    for (const auto& [id, item] : _items) {
        if (item->isOfType(type) && item->getSubType() == subType) {
            items.push_back(item.get());
        }
    }
    return items;
}

// An item with a final price in two currencies appears in the lists of both.
std::vector<ShopItemBase*> ShopSystem::getItemsByCurrency(Currency currency) const {
    std::vector<ShopItemBase*> items;
    for (const auto& [id, item] : _items) {
        if (item->isVisible() && item->getFinalPrice(currency) > 0) {
            items.push_back(item.get());
        }
    }
    return items;
}

ShopSystem::ItemsByLevel ShopSystem::getRoosterItemsGroupedByMinLevel(bool hideOwned) const {
    ItemsByLevel groups;
    for (const auto& [id, entry] : _items) {
        auto* item = dynamic_cast<RoosterShopItem*>(entry.get());
        if (!item || !item->getIsBaseCard() || !item->isVisible()) {
            continue;
        }
        // Consumables are tested first, so the inventory is asked only about other items.
        if (hideOwned && (item->isOfType(ShopItemType::Consumable) ||
                          InventorySystem::getInstance()->getUserHasItem(id))) {
            continue;
        }
        // The map creates a level's group at its first item, so there are no empty groups. Levels
        // ascend and each group is in id order.
        groups[item->getMinLevel()].push_back(item);
    }
    return groups;
}

bool ShopSystem::addItemsToInventory(const Json& data) {
    try {
        const Json& entries = ParserHelper::getArray(ParserHelper::getMember(data, "inventories"));
        for (const Json& entry : entries.GetArray()) {
            // An entry is an array that starts with the item id: [12, ...] goes whole to item 12.
            // Malformed entries and unknown ids are skipped without changing the result.
            if (!entry.IsArray() || entry.Empty() || !entry[0].IsInt()) {
                continue;
            }
            if (auto* item = getItemById(entry[0].GetInt())) {
                item->updateWithUserData(entry);
            }
        }
    } catch (const std::invalid_argument&) {
        return false;
    }
    return true;
}

void ShopSystem::updateItems(const Json& items) {
    for (unsigned i = 0; i < ParserHelper::getArraySize(items); ++i) {
        const Json& object = items[i];
        if (!object.IsObject() || !object.HasMember("id") || !object["id"].IsInt()) {
            continue;
        }
        const int id = object["id"].GetInt();
        // Only items already in the catalogue are replaced; an unknown id is ignored, not added.
        const auto it = _items.find(id);
        if (it == _items.end()) {
            continue;
        }
        // A re-read replaces the item whole: nothing of the old prices, class members, store
        // product or description survives into the new one.
        std::unique_ptr<ShopItemBase> fresh = it->second->createBlank();
        // The new item is read completely before it replaces the old one, so a failed read changes
        // nothing. The id comparison keeps each map key equal to the id of its item.
        if (!fresh->initFromJson(object) || fresh->getId() != id) {
            continue;
        }
        // Destroys the old item while the product tables may still point at it. No product lookup
        // may happen between here and the indexSkus call after the loop.
        it->second = std::move(fresh);
    }
    // The store products of the old items go with them: the index is built again.
    indexSkus();
}

// Walking the map in id order puts each product's items in id order too, and getItemBySku relies
// on that: when items 4 and 9 sell the same product, the entry holds 4 then 9 and the lookup gives
// 9.
void ShopSystem::indexSkus() {
    _itemsBySku.clear();
    _listPricedBy.clear();
    // At most one product of each kind per item: the tables never rehash while they fill.
    _itemsBySku.reserve(_items.size());
    _listPricedBy.reserve(_items.size());
    for (const auto& [id, item] : _items) {
        if (!item->getSku().empty()) {
            _itemsBySku[item->getSku()].push_back(item.get());
        }
        if (!item->getSecondSku().empty()) {
            _listPricedBy[item->getSecondSku()].push_back(item.get());
        }
    }
    // Newly read items have not yet taken a list price from their second product, so the next
    // store answer has to copy them all.
    _listPricesStale = true;
}

// Builds text such as "a,b", with a comma only between names. A product sold by two items is named
// twice. The details are not returned here; they come in later through customEventsCallback.
void ShopSystem::updateSKUsFromMarket() {
    std::string skus;
    for (const auto& [id, item] : _items) {
        if (item->getSku().empty()) {
            continue;
        }
        if (!skus.empty()) {
            skus += ',';
        }
        skus += item->getSku();
    }
    PlatformHelper::queryInventoryInfo(skus);
}

void ShopSystem::customEventsCallback(engine::EventCustom* event) {
    if (!event || event->getEventName() != kStoreDetailsEvent) {
        return;
    }
    // An event that has the right name but is of another class carries no details text and is
    // ignored.
    if (const auto* details = dynamic_cast<const SkuInformationEvent*>(event)) {
        applyStoreDetails(details->json);
    }
}

void ShopSystem::applyStoreDetails(const std::string& details) {
    if (GameOptions::getInstance()->getFlavor() == kShopSystemIranianFlavor) {
        return;
    }
    rapidjson::Document product;
    std::optional<std::string> productId;
    // Text that does not parse, or has no product id, updates no item, but the pending copy of
    // list prices further down still runs.
    if (ParserHelper::parseDocument(details, product)) {
        productId = ParserHelper::tryGetValueByKey<std::string>(product, "productId");
    }
    if (productId) {
        if (const auto selling = _itemsBySku.find(*productId); selling != _itemsBySku.end()) {
            // Must come before the list prices are copied: copyListPrice reads the price text of
            // the selling item, which this call may just have changed.
            for (ShopItemBase* item : selling->second) {
                item->updateFromMarket(product);
            }
        }
    }
    // A second product names the product whose price is shown as an item's list price. Only
    // the answered product's price can have changed since all were last copied.
    if (_listPricesStale) {
        // Copies the price texts as they stand now, even for products the store has not answered
        // yet; when such an answer comes, the branch below copies that product again.
        for (const auto& [sku, items] : _listPricedBy) {
            copyListPrice(sku, items);
        }
        _listPricesStale = false;
    } else if (productId) {
        // For example, item A sells "p1" and has "p9" as its second product. An answer for "p9"
        // updates the item selling it, and A then takes that price text as its list price.
        if (const auto linked = _listPricedBy.find(*productId); linked != _listPricedBy.end()) {
            copyListPrice(linked->first, linked->second);
        }
    }
}

void ShopSystem::copyListPrice(const std::string& sku,
                               const std::vector<ShopItemBase*>& items) const {
    // When no item sells the product there is no price text to copy, and the linked items keep the
    // one they have.
    if (const ShopItemBase* product = getItemBySku(sku)) {
        for (ShopItemBase* item : items) {
            item->setOriginalRealPriceText(product->getRealPriceText());
        }
    }
}

ShopItemBase* ShopSystem::getItemBySku(const std::string& sku) const {
    const auto it = _itemsBySku.find(sku);
    // The list is never empty here, since indexSkus creates an entry only by adding an item to it.
    return it == _itemsBySku.end() ? nullptr : it->second.back();
}

int64_t ShopSystem::getMaxSaleTime() const {
    int64_t latest = 0;
    for (const auto& [id, item] : _items) {
        // Items whose sale is over or has not begun do not count, however late their end. With
        // running sales ending at 100 and 250 and a future one ending at 900, the result is 250.
        if (item->isOnSale()) {
            latest = std::max(latest, item->getSaleEnd());
        }
    }
    return latest;
}

bool ShopSystem::getNewItemExists() const {
    return std::any_of(_items.begin(), _items.end(),
                       [](const auto& entry) { return entry.second->getIsNew(); });
}

bool ShopSystem::getNewItemExists(ShopItemType type) const {
    return std::any_of(_items.begin(), _items.end(), [type](const auto& entry) {
        return entry.second->getIsNew() && entry.second->isOfType(type);
    });
}

// Pairs are kept in the order added, which is the index the getters use. Nothing is replaced, so a
// new offer needs clearSecretShopItemsId first.
void ShopSystem::addSecretShopItemsId(int itemId, Currency currency) {
    _secretShopItems.emplace_back(itemId, static_cast<int>(currency));
}

int ShopSystem::getSecretShopItemsId(int index) const {
    // The sign is tested before the cast, because a negative index would turn into a huge unsigned
    // number.
    return index >= 0 && static_cast<size_t>(index) < _secretShopItems.size()
               ? _secretShopItems[static_cast<size_t>(index)].first
               : 0;
}

int ShopSystem::getSecretShopItemsCurrency(int index) const {
    return index >= 0 && static_cast<size_t>(index) < _secretShopItems.size()
               ? _secretShopItems[static_cast<size_t>(index)].second
               : -1;
}

int ShopSystem::getSecretShopItemsCurrencyByItemId(int itemId) const {
    // If an item was added more than once, the currency of its first entry is returned.
    for (const auto& [id, currency] : _secretShopItems) {
        if (id == itemId) {
            return currency;
        }
    }
    return -1;
}

void ShopSystem::setEasterEggInfo(const Json& config) {
    if (!config.IsObject()) {
        return;
    }
    const auto costs = config.FindMember("easterEggsCost");
    if (costs != config.MemberEnd() && costs->value.IsArray()) {
        for (const Json& entry : costs->value.GetArray()) {
            // Takes the first two integers of an entry: [3, 50] becomes (3.0, 50.0). Further
            // elements are ignored, and an entry such as [3] is skipped.
            if (entry.IsArray() && entry.Size() >= 2 && entry[0].IsInt() && entry[1].IsInt()) {
                _easterEggCosts.emplace_back(static_cast<float>(entry[0].GetInt()),
                                             static_cast<float>(entry[1].GetInt()));
            }
        }
    }
    const auto recharge = config.FindMember("easterEggsRechargeTime");
    // A missing or non-integer value keeps the previous recharge time.
    if (recharge != config.MemberEnd() && recharge->value.IsInt64()) {
        _easterEggRechargeTime = recharge->value.GetInt64();
    }
}

}  // namespace Galdora
