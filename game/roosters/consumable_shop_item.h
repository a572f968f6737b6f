#pragma once

#include "game/roosters/weapon_shop_item.h"

namespace Galdora {

// A consumable, read like a weapon plus its "mai" value.
class ConsumableShopItem : public WeaponShopItem {
  public:
    bool initFromJson(const rapidjson::Value& json) override;

    // The server's "mai" value; the client only keeps it.
    int getMaiValue() const { return _maiValue; }

  private:
    int _maiValue = 99999;
};

}  // namespace Galdora
