#pragma once

#include <map>
#include <memory>
#include <string>

#include "game/roosters/rooster_shop_item.h"

namespace Galdora {

// Armour: its defence range and the skeleton attachments it dresses the rooster with.
class ArmorShopItem : public RoosterShopItem {
  public:
    // The attachment name that hides a skeleton slot.
    static constexpr const char* kHiddenAttachment = "NULL";

    std::unique_ptr<ShopItemBase> createBlank() const override {
        return std::make_unique<ArmorShopItem>();
    }

    int getMinDefense() const { return _minDefense; }
    int getMaxDefense() const { return _maxDefense; }
    // Skeleton slot name -> attachment name.
    const std::map<std::string, std::string>& getAttachments() const { return _attachments; }

  protected:
    void readMembers(const Members& members) override;

  private:
    int _minDefense = 0;
    int _maxDefense = 0;
    std::map<std::string, std::string> _attachments;
};

}  // namespace Galdora
