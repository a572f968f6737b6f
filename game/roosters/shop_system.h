#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/ref_ptr.h"
#include "game/roosters/rooster_shop_item.h"
#include "game/roosters/shop_item_base.h"

namespace engine {
class BackgroundFileWriter;
class EventCustom;
class EventListenerCustom;
}  // namespace engine

namespace Galdora {

// The item catalogue, and the dispatcher of the base-info reply over the systems that need it.
// A reply with data builds the catalogue and is cached in "items.json" under an integrity tag;
// a reply without data (the cached version is current) is served from that cache. Also keeps
// the store products of real-money items, the secret-shop offer and the easter-egg costs.
// Main thread only.
class ShopSystem {
  public:
    static constexpr const char* kCacheFileName = "items.json";
    static constexpr const char* kCacheTagKey = "ItemsMAC";
    static constexpr const char* kVersionKey = "base_info_version";
    // The stored version while there is no usable cache: the server then sends full data.
    static constexpr const char* kNoVersion = "NA";
    static constexpr const char* kTimerKey = "shop_system_one_sec_update";
    static constexpr const char* kStoreDetailsEvent = "sku_information_event";
    static constexpr const char* kCacheIntegrityEvent = "security_items_cache_integrity";

    using ItemsByLevel = std::map<int, std::vector<RoosterShopItem*>>;

    static ShopSystem* getInstance();
    // Drops the singleton with its timer and listener (tests).
    static void destroyInstance();

    // Builds the catalogue from a whole base-info reply and hands its other parts to their
    // systems; caches the reply once everything succeeded. False on a malformed reply, with
    // the work done up to the failure kept. `text`, when given, is the JSON text the reply was
    // parsed from: the cache is written from it instead of serialising the reply again.
    bool initFromServer(const rapidjson::Value& reply, std::string_view text = {});
    // Runs initFromServer on the cached reply when its tag is right. Otherwise, and when that
    // dispatch fails, the cache is deleted and the stored version becomes "NA"; false.
    bool loadItemsFromCache();
    // Replaces the cache with the reply (atomically: the old file stays until the new one is
    // whole), written from `text`, its JSON text, when given.
    void updateCachedItems(const rapidjson::Value& reply, std::string_view text = {});
    // Writes the cache on a worker thread, then stores its version and its tag (computed on
    // the worker over the bytes written) at the start of a later frame or in
    // waitForCacheWrites. A reply that does not serialise or a failed write stores "NA" as
    // the version and leaves the old file and tag.
    void cacheItems(const rapidjson::Value& reply, std::string_view text = {});
    // Blocks until the cache writes asked for are on disk and their version and tag stored;
    // nothing to wait for without an instance. Loading or dropping the cache, purge and the
    // destructor wait too.
    static void waitForCacheWrites();
    // MD5 (lower-case hex) of the server base address, the text and the build's cache salt; a
    // cache written for one server never checks out for another.
    std::string getIntegrityHash(std::string_view text) const;
    // Empties the catalogue, the store products and the easter-egg costs and stops listening for
    // store details. The timer and the secret-shop offer stay.
    void purge();
    bool isInitialised() const { return _initialised; }

    // The item of that id as T (ShopItemBase, RoosterShopItem, ArmorShopItem...); none when
    // absent or of another class.
    template <class T = ShopItemBase>
    T* getItemById(int id) const {
        const auto it = _items.find(id);
        return it == _items.end() ? nullptr : dynamic_cast<T*>(it->second.get());
    }
    RoosterShopItem* getItemByUniqueId(int64_t uniqueId) const;
    // The base item id of an item's upgrade class; 0 for ids of 0 or less and unknown ids.
    int getParentId(int id) const;
    // In id order.
    std::vector<ShopItemBase*> getAllItems() const;
    // By ascending order key.
    std::vector<ShopItemBase*> getAllItemsOrdered() const;
    // These come back in id order. Visible items of a type:
    std::vector<ShopItemBase*> getItemsByType(ShopItemType type) const;
    std::vector<ShopItemBase*> getAllItemsByType(ShopItemType type) const;
    // Visibility not tested.
    std::vector<ShopItemBase*> getItemsByTypeAndSubType(ShopItemType type, int subType) const;
    // Visible items with a final price in that currency.
    std::vector<ShopItemBase*> getItemsByCurrency(Currency currency) const;
    // Visible base cards of their upgrade classes by minimum level; with hideOwned, the ones
    // the player owns and consumables are left out.
    ItemsByLevel getRoosterItemsGroupedByMinLevel(bool hideOwned) const;

    // Hands every "inventories" entry to its catalogue item; false without that array.
    bool addItemsToInventory(const rapidjson::Value& data);
    // Items named by the "id" of an object of the array are replaced whole by a new item of
    // their class read from it; an object that does not read leaves its item as it was.
    void updateItems(const rapidjson::Value& items);

    // Asks the store for the details of every real-money item (products joined with ",").
    void updateSKUsFromMarket();
    // The store's details of one product, a JSON text; the callback of "sku_information_event".
    void applyStoreDetails(const std::string& details);
    void customEventsCallback(engine::EventCustom* event);
    // The item selling a store product (the last in id order when several do); none when no
    // item sells it.
    ShopItemBase* getItemBySku(const std::string& sku) const;

    // The latest sale end among the items on sale now; 0 when none is.
    int64_t getMaxSaleTime() const;
    bool getNewItemExists() const;
    bool getNewItemExists(ShopItemType type) const;

    // The secret shop's offer: (item id, currency) pairs and its expiry (server seconds).
    void addSecretShopItemsId(int itemId, Currency currency);
    void clearSecretShopItemsId() { _secretShopItems.clear(); }
    void setSecretShopExpiryDate(int64_t time) { _secretShopExpiry = time; }
    int64_t getSecretShopExpiryDate() const { return _secretShopExpiry; }
    size_t getSecretShopItemsCount() const { return _secretShopItems.size(); }
    // 0 when out of range.
    int getSecretShopItemsId(int index) const;
    // -1 when out of range or absent.
    int getSecretShopItemsCurrency(int index) const;
    int getSecretShopItemsCurrencyByItemId(int itemId) const;

    // Appends the pairs of "easterEggsCost" and takes "easterEggsRechargeTime".
    void setEasterEggInfo(const rapidjson::Value& config);
    const std::vector<std::pair<float, float>>& getEasterEggCosts() const {
        return _easterEggCosts;
    }
    int64_t getEasterEggRechargeTime() const { return _easterEggRechargeTime; }

  private:
    ShopSystem() = default;
    ~ShopSystem();
    friend struct std::default_delete<ShopSystem>;

    // Reads one item list of the reply; items that do not read are left out.
    template <class Item>
    void addItems(const rapidjson::Value& data, const char* key);
    void oneSecondUpdate(float elapsed);
    // Indexes the items by their store products, after items were read.
    void indexSkus();
    // The items showing the price of `sku` as their list price take it.
    void copyListPrice(const std::string& sku, const std::vector<ShopItemBase*>& items) const;
    void listenForStoreDetails();
    void stopListeningForStoreDetails();
    // The failure step of a cache load.
    void discardCache();
    static std::string cachePath();

    bool _initialised = false;
    std::map<int, std::unique_ptr<ShopItemBase>> _items;
    using ItemsBySku = std::unordered_map<std::string, std::vector<ShopItemBase*>>;
    // Store product -> the items selling it, in id order (not owned), so that a store answer
    // touches only its own items.
    ItemsBySku _itemsBySku;
    // Store product -> the items showing its price as their list price (not owned).
    ItemsBySku _listPricedBy;
    // Items were read since list prices were last copied: the next store answer copies all.
    bool _listPricesStale = false;
    std::vector<std::pair<int, int>> _secretShopItems;
    int64_t _secretShopExpiry = 0;
    std::vector<std::pair<float, float>> _easterEggCosts;
    int64_t _easterEggRechargeTime = 0;
    engine::RefPtr<engine::EventListenerCustom> _storeDetailsListener;
    // Made at the first cache write.
    std::unique_ptr<engine::BackgroundFileWriter> _cacheWriter;
};

}  // namespace Galdora
