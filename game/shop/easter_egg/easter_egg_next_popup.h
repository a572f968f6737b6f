#pragma once

#include <functional>

#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "game/core/data/currency.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/services/gd_label.h"

namespace Galdora {

// The easter-egg game's question before a turn: the turn's price (configuration 113) and yes or
// no. Yes with enough of the currency runs the screen's next action and reports the turn; with
// too little it offers the currency first and asks again after the purchase. No (or back)
// leaves the game for the shop, starting the waiting time once an egg was opened.
class EasterEggNextPopup : public LayerExtension {
  public:
    static constexpr const char* kDialogFrame = "EES_DialogBox.png";
    static constexpr const char* kYesFrame = "BUTTON_N1.png";
    static constexpr const char* kNoFrame = "BUTTON_N2.png";
    static constexpr const char* kGemFrame = "CA_Gem.png";
    static constexpr const char* kGoldFrame = "CA_Gold.png";
    static constexpr const char* kQuestionKey = "DO_YOU_WANT_YOUR_CHANCE";
    static constexpr const char* kYesKey = "YES";
    static constexpr const char* kNoKey = "NO";
    // While a child of this tag is on the popup, the back key does not decline.
    static constexpr int kBlockingChildTag = 1000;
    // The turn that has no yes button.
    static constexpr int kLastTurn = 6;

    // The popup of a turn (the eggs opened before it); null when the turn has no price or a
    // picture is missing.
    static EasterEggNextPopup* create(int turn);
    // Whether configuration 113 prices the turn.
    static bool isTurnPriced(int turn);

    // What yes runs once the player holds the price (the chosen egg breaks), and what no runs
    // (the game is left for the shop).
    void setActions(std::function<void()> yesAction, std::function<void()> noAction);
    void yesCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void noCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void keyBack() override;

    int getTurn() const { return _turn; }
    int getCost() const { return _cost; }
    Currency getCostCurrency() const { return _costCurrency; }
    engine::Sprite* getDialog() const { return _dialog; }
    engine::ui::Button* getYesButton() const { return _yesButton; }
    engine::ui::Button* getNoButton() const { return _noButton; }
    gdLabel* getPriceLabel() const { return _priceLabel; }

    const char* getTypeName() const override { return "EasterEggNextPopup"; }

  private:
    EasterEggNextPopup() = default;
    using LayerExtension::init;
    bool init(int turn);
    engine::ui::Button* addButton(
        const char* frame, const char* key, const engine::Vec2& at,
        void (EasterEggNextPopup::*handler)(engine::Ref*, engine::ui::Widget::TouchEventType));
    bool holdsPrice() const;

    int _turn = 0;
    int _cost = 0;
    Currency _costCurrency = Currency{0};
    std::function<void()> _yesAction;
    std::function<void()> _noAction;
    // Children, or null.
    engine::Sprite* _dialog = nullptr;
    engine::ui::Button* _yesButton = nullptr;
    engine::ui::Button* _noButton = nullptr;
    gdLabel* _priceLabel = nullptr;
};

}  // namespace Galdora
