#pragma once

#include <rapidjson/fwd.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "game/core/data/currency.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/services/gd_label.h"

namespace Galdora {

class RoosterData;
class RoosterSkeleton;
class ShopItemBase;

// Shows one catalogue item (its picture, or the player's rooster wearing it), its name, numbers
// and prices, and sells it: for gems or gold through "shop_buy", for real money through the
// store, for a feather through "secretshop_shop". When gems or gold are short it opens the
// not-enough-currency popup and, once that bought the missing currency, buys by itself with
// the same button.
class ConfirmPurchasePopup : public LayerExtension {
  public:
    static constexpr const char* kBuyApi = "shop_buy";
    static constexpr const char* kFeatherBuyApi = "secretshop_shop";
    static constexpr const char* kSelectRingName = "select_ring";

    // Which buy buttons exist; each only when the item's final price in it is above 0.
    enum Mode : int {
        AllCurrencies = 0,  // real money, gem, gold
        GoldOnly = 1,
        GemOnly = 2,
        GoldFeatherOnly = 3,
        SilverFeatherOnly = 4,
        BronzeFeatherOnly = 5,
    };

    // The caller pushes the popup. None without the item, the panel or the close button.
    static ConfirmPurchasePopup* create(ShopItemBase* item, int mode);

    // A buy button released.
    void buttonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void update(float dt) override;

    ShopItemBase* getItem() const;
    int getMode() const { return _mode; }
    bool isNarrow() const { return _narrow; }
    Currency getChosenCurrency() const { return _chosenCurrency; }
    engine::Node* getPanel() const { return _panel; }
    const std::vector<engine::ui::Button*>& getBuyButtons() const { return _buttons; }
    // The player's rooster wearing the item, or null.
    RoosterSkeleton* getPreview() const { return _preview; }
    engine::ui::Button* getBuyButton(Currency currency) const;

    const char* getTypeName() const override { return "ConfirmPurchasePopup"; }

  protected:
    ~ConfirmPurchasePopup() override;

  private:
    ConfirmPurchasePopup();
    bool init(ShopItemBase* item, int mode);

    // Offsets from the panel's centre, in the panel's space.
    engine::Vec2 at(const engine::Vec2& offset) const;
    void addPresentation(ShopItemBase* item);
    void addTitle(ShopItemBase* item);
    void addDescription(ShopItemBase* item);
    void addStats(ShopItemBase* item);
    void addBuyButtons(ShopItemBase* item);
    void addSaleBadge(ShopItemBase* item);
    void addRaceBadge(ShopItemBase* item);
    // Red prices while the player holds less gems or gold than they say.
    void colourPrices();

    void buy(Currency currency);
    void sendShopBuy(Currency currency);
    void sendFeatherBuy(Currency currency);

    // The item by id: the catalogue may be rebuilt while the popup is open.
    int64_t _itemId = -1;
    int _mode = AllCurrencies;
    bool _narrow = false;
    Currency _chosenCurrency = Currency{0};
    // The feather price the last secret-shop request paid.
    int _sentPrice = 0;
    std::unique_ptr<RoosterData> _previewRooster;
    // Children, or null.
    RoosterSkeleton* _preview = nullptr;
    engine::Node* _panel = nullptr;
    engine::Vec2 _panelCentre;
    std::vector<engine::ui::Button*> _buttons;
    // The price label of each button, in the same order.
    std::vector<gdLabel*> _priceLabels;
};

}  // namespace Galdora
