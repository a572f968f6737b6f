#pragma once

#include <rapidjson/fwd.h>

#include <string>
#include <vector>

#include "engine/base/ref_ptr.h"
#include "engine/ui/widget.h"
#include "game/core/data/currency.h"
#include "game/core/screens/layer_extension.h"

namespace Galdora {

class CustomShopCell;
class ShopItemBase;

// What the player lacks.
enum class PleaseBuyPopupType : int { GoldMissing = 0, GemsMissing = 1 };

// Tells the player that gold or gems are missing and offers the catalogue's gold or gem
// packages as shop cards. Once a package is bought the popup calls its opener's done action
// (as a touch released on the opener's button) and closes, so that the opener repeats what the
// player wanted. Gold packages are bought with gems through "shop_buy", gem packages with real
// money; a real-money purchase completes only when the store reports the product this popup
// started.
class PleaseBuyPopup : public LayerExtension {
  public:
    static constexpr const char* kBuyApi = "shop_buy";
    static constexpr int kGoldPackageSubType = 50;
    static constexpr int kGemPackageSubType = 41;
    static constexpr int kMaxCardsInRow = 4;
    static constexpr float kFrameHeight = 200;

    // None when the catalogue has no package of that kind. sender is handed back to the done
    // action; the popup itself when null. The opener pushes the popup.
    static PleaseBuyPopup* create(PleaseBuyPopupType type,
                                  engine::ui::Widget::TouchCallback doneAction,
                                  engine::Ref* sender = nullptr);
    // The frame width for n packages: room for at most four cards, at least 190.
    static float frameWidthFor(size_t packages);

    // A card was touched: buys its package.
    void confirmCallback(engine::Ref* sender);

    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void update(float dt) override;

    ShopItemBase* getItem() const;
    Currency getChosenCurrency() const { return _chosenCurrency; }
    const std::vector<CustomShopCell*>& getCells() const { return _cells; }

    const char* getTypeName() const override { return "PleaseBuyPopup"; }

  private:
    PleaseBuyPopup() = default;
    bool init(PleaseBuyPopupType type, engine::ui::Widget::TouchCallback doneAction,
              engine::Ref* sender);
    CustomShopCell* makeCell(ShopItemBase* package, int column);
    // The done action with the opener's sender, as a touch released.
    void callDoneAction();

    engine::ui::Widget::TouchCallback _doneAction;
    // The opener's object; null means this popup.
    engine::RefPtr<engine::Ref> _sender;
    // The package chosen, by id: the catalogue may be rebuilt while the popup is open.
    int64_t _itemId = -1;
    Currency _chosenCurrency = Currency{0};
    // The store product of the real-money purchase this popup started.
    std::string _startedSku;
    std::vector<CustomShopCell*> _cells;  // children
};

}  // namespace Galdora
