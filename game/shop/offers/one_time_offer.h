#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "game/core/data/currency.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/services/gd_label.h"

namespace Galdora {

// The one-time offer of the login data: a real-money package of currencies and a chest that
// the server offers to this player until it expires. Shows what the package holds, what it is
// worth, a countdown to the expiry and a buy button; it closes itself when the offer expires.
// Filling it answers the chest system's offer-popup marking, so the town map shows it once per
// login.
class OneTimeOffer : public LayerExtension {
  public:
    static constexpr const char* kTimerKey = "oto_one_sec_update";
    static constexpr const char* kPanelFrame = "OTO_Back.png";
    static constexpr const char* kHeaderKey = "ONE_TIME_OFFER_HEADER";
    static constexpr const char* kTotalCostKey = "TOTAL_COST";
    static constexpr const char* kViewEvent = "specialOffer_view";
    static constexpr const char* kGemIcon = "item_icons/SHS_Gem-4.pvr.ccz";
    static constexpr const char* kGoldIcon = "item_icons/SHS_Gold-4.pvr.ccz";
    static constexpr const char* kContentName = "oto_content";

    // Null when the offer has no expiry, its id names no package, or a part cannot be made.
    static OneTimeOffer* create();

    // The localized "CURRENCY_<n>" filled with the amount; with chest above 0 the localized
    // "CHEST" instead.
    static std::string getTitle(Currency currency, int amount, int chest);
    // The picture of gem and gold; empty for any other currency.
    static std::string getIconForCurrency(Currency currency);

    // Fills the panel and answers the offer-popup marking.
    bool setPanelDetail();
    void closeCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // Starts the package's real-money purchase and removes the popup at once.
    void buyCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // The countdown; closes the popup once the offer expired.
    void oneSecondUpdate(float dt);

    void onExit() override;

    engine::Sprite* getPanel() const { return _panel; }
    engine::ui::Button* getBuyButton() const { return _buyButton; }
    gdLabel* getCountdown() const { return _countdown; }

    const char* getTypeName() const override { return "OneTimeOffer"; }

  private:
    OneTimeOffer() = default;
    bool init() override;
    void addChest(int chestType);
    void addCurrencies();

    int64_t _expiry = 0;
    int _itemId = 0;
    // Children, or null.
    engine::Sprite* _panel = nullptr;
    engine::ui::Button* _buyButton = nullptr;
    gdLabel* _countdown = nullptr;
};

}  // namespace Galdora
