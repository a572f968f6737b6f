/*
 * Turns one item's offer into card prices and a count of those bought; the count is also the index
 * of the next price. A purchase adds cards to the inventory and moves the count, never past the
 * prices.
 */
#include "game/shop/shops/shop_items_scene_data.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <numeric>

#include "game/roosters/inventory_system.h"

namespace Galdora {

bool ShopItemsSceneData::init(int itemId, const rapidjson::Value& offer) {
    _itemId = itemId;
    _bought = 0;
    _prices.clear();
    if (!offer.IsArray() || offer.Empty() || !offer[0].IsInt()) {
        return true;
    }
    // With [1, 100, 200, 300, 7] the last element is left out: the prices are 100, 200 and 300,
    // one is bought, two are left, the next costs 200 and both together 500.
    const rapidjson::SizeType last = offer.Size() - 1;
    for (rapidjson::SizeType i = 1; i < last && offer[i].IsInt(); ++i) {
        _prices.push_back(offer[i].GetInt());
    }
    // A count outside the offer would index past the prices.
    _bought = std::clamp(offer[0].GetInt(), 0, static_cast<int>(_prices.size()));
    return true;
}

int ShopItemsSceneData::getNumberOfAvailableCards() const {
    return static_cast<int>(_prices.size()) - _bought;
}

int ShopItemsSceneData::getPriceForCurrentIndex() const {
    return getNumberOfAvailableCards() > 0 ? _prices[static_cast<size_t>(_bought)] : 0;
}

int64_t ShopItemsSceneData::getBulkPrice() const {
    return std::accumulate(_prices.begin() + _bought, _prices.end(), int64_t{0});
}

void ShopItemsSceneData::buyOne() {
    if (getNumberOfAvailableCards() > 0) {
        InventorySystem::getInstance()->addItemCount(_itemId, 1);
        ++_bought;
    }
}

void ShopItemsSceneData::buyBulk() {
    const int left = getNumberOfAvailableCards();
    if (left > 0) {
        InventorySystem::getInstance()->addItemCount(_itemId, left);
        _bought = static_cast<int>(_prices.size());
    }
}

}  // namespace Galdora
