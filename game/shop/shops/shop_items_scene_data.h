#pragma once

#include <rapidjson/fwd.h>

#include <cstdint>
#include <vector>

namespace Galdora {

// One item of the card shop's offer: how many of its cards the player already bought and the
// gold price of each card, in buying order.
class ShopItemsSceneData {
  public:
    // The offer array [bought, price 1, ..., price n, last]: the last element is not read, and
    // reading stops at the first element that is not an integer (what was read stays). The
    // bought count is kept within 0 and the number of prices. Always true.
    bool init(int itemId, const rapidjson::Value& offer);

    int getItemId() const { return _itemId; }
    int getBought() const { return _bought; }
    const std::vector<int>& getPrices() const { return _prices; }

    int getNumberOfAvailableCards() const;
    // The price of the next card; 0 when none is left.
    int getPriceForCurrentIndex() const;
    // The price of every card left.
    int64_t getBulkPrice() const;
    // One card (all cards left) into the inventory, counted as bought; nothing when none is
    // left.
    void buyOne();
    void buyBulk();

  private:
    int _itemId = 0;
    int _bought = 0;
    std::vector<int> _prices;
};

}  // namespace Galdora
