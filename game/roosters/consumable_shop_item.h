#pragma once

#include <memory>

#include "game/roosters/weapon_shop_item.h"

namespace Galdora {

// A consumable, read like a weapon plus its "mai" value.
class ConsumableShopItem : public WeaponShopItem {
  public:
    std::unique_ptr<ShopItemBase> createBlank() const override {
        return std::make_unique<ConsumableShopItem>();
    }

    // The server's "mai" value; the client only keeps it.
    int getMaiValue() const { return _maiValue; }

  protected:
    void readMembers(const Members& members) override;

  private:
    int _maiValue = 99999;
};

}  // namespace Galdora
