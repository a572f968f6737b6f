#pragma once

#include <string>

#include "engine/base/color.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "game/core/data/currency.h"
#include "game/core/services/gd_label.h"

namespace Galdora {

// The button that pays for an action: the icon of its currency, the price and an optional
// short title on the button, and an optional title line above it.
class PurchaseButton : public engine::ui::Button {
  public:
    static constexpr const char* kShortFrame = "BUTTON_N1.png";
    static constexpr const char* kLongFrame = "BUTTON_LongGreen.png";

    // None when the button picture is missing. A tag of -1 leaves the tag unset.
    static PurchaseButton* create(Currency currency, int price, const std::string& title, int tag,
                                  bool shortPicture);

    void setPrice(int price);
    int getPrice() const { return _price; }
    Currency getCurrency() const { return _currency; }
    // A label centred one point above the button; the first call makes it with the colour,
    // later calls change only its text and size.
    void setTopTitle(const std::string& text, int fontSize, const engine::Color3B& color);
    void setIconScale(float scale);

    gdLabel* getPriceLabel() const { return _priceLabel; }
    gdLabel* getTitleLabel() const { return _titleLabel; }
    gdLabel* getTopTitleLabel() const { return _topTitle; }
    engine::Sprite* getIcon() const { return _icon; }

    const char* getTypeName() const override { return "PurchaseButton"; }

  private:
    PurchaseButton() = default;
    bool init(Currency currency, int price, const std::string& title, int tag, bool shortPicture);

    Currency _currency = Currency::Gold;
    int _price = 0;
    // Children, or null.
    engine::Sprite* _icon = nullptr;
    gdLabel* _priceLabel = nullptr;
    gdLabel* _titleLabel = nullptr;
    gdLabel* _topTitle = nullptr;
};

}  // namespace Galdora
