#pragma once

#include <cstdint>

#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/services/gd_label.h"

namespace Galdora {

class ShopItemBase;

// The piggy bank's face in its offer popup.
enum class PiggyBankFace : int { Broken = 0, Filling = 1, Full = 2 };

// Shows the piggy bank and sells it for real money (the catalogue's package of type 7, subtype
// 42). Three faces: broken (once, after a break ran out unbought), filling (level, gems, buy)
// and full while the bank breaks (the same with the one-time-offer header and a countdown to
// the break end; the popup closes itself when the break ends).
class PiggyBankOfferPopup : public LayerExtension {
  public:
    static constexpr const char* kTimerKey = "piggy_bank_popup_one_sec_update";
    static constexpr const char* kGemFrame = "CA_Gem.png";
    static constexpr const char* kBrokenKey = "PIGGY_BANK_BROKE";
    static constexpr const char* kBrokenTextKey = "PIGGY_BANK_BROKE_DESC";
    static constexpr const char* kHeaderKey = "ONE_TIME_OFFER_HEADER";
    static constexpr int kPackageSubType = 42;

    // Null when the panel cannot be made or, for the filling and full faces, when the
    // catalogue has no piggy-bank package or a label cannot be made. Building a popup while
    // the bank is not breaking answers an unbought break, so the broken face shows once.
    static PiggyBankOfferPopup* create();
    // The face the popup would show now.
    static PiggyBankFace currentFace();

    void closeCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // Starts the package's real-money purchase and closes.
    void buyCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // The countdown of the full face; closes the popup once the break ended.
    void oneSecondUpdate(float dt);

    void onExit() override;

    PiggyBankFace getFace() const { return _face; }
    engine::Sprite* getPanel() const { return _panel; }
    engine::ui::Button* getBuyButton() const { return _buyButton; }
    gdLabel* getGemsLabel() const { return _gemsLabel; }
    gdLabel* getCountdown() const { return _countdown; }

    const char* getTypeName() const override { return "PiggyBankOfferPopup"; }

  private:
    PiggyBankOfferPopup() = default;
    bool init() override;
    bool buildBankDetails();

    PiggyBankFace _face = PiggyBankFace::Filling;
    int64_t _itemId = -1;
    int64_t _breakEnd = 0;
    // Children, or null.
    engine::Sprite* _panel = nullptr;
    engine::ui::Button* _buyButton = nullptr;
    gdLabel* _gemsLabel = nullptr;
    gdLabel* _countdown = nullptr;
};

}  // namespace Galdora
