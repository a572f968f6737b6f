#pragma once

#include <array>
#include <memory>

#include "game/roosters/rooster_shop_item.h"

namespace Galdora {

// A package of currencies and optionally a chest.
class PackageShopItem : public RoosterShopItem {
  public:
    std::unique_ptr<ShopItemBase> createBlank() const override {
        return std::make_unique<PackageShopItem>();
    }

    float getContainedCurrency(Currency currency) const;
    // The one currency number 1 to 6 with an amount when exactly one has; else 0.
    int getMainContainedCurrency() const;
    int getChestId() const { return _chestId; }

  protected:
    void readMembers(const Members& members) override;

  private:
    // Indexed by currency number 1 to 6; entry 0 is unused.
    std::array<float, 7> _containedCurrency{};
    int _chestId = 0;
};

// One content line of a package as the shop screens read it.
struct PackageItemInsideItem {
    int itemId = 0;
    int quantity = 0;
    int itemType = 0;

    // "ItemId", "Quantity", "ItemType"; false when one is missing or not an integer.
    bool initFromJson(const rapidjson::Value& json);
};

}  // namespace Galdora
