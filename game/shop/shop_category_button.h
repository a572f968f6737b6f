#pragma once

#include <string>

#include "engine/ui/widget.h"
#include "game/core/services/gd_label.h"
#include "game/core/ui/table_button.h"

namespace Galdora {

// The button of one category of the shop's list (ShopCategory 1 to 6): its picture, title and
// notification mark "notif", and for the easter-egg game, while the game is not free yet, a
// countdown to that time with the button disabled. The shop cells and cards that show a
// category hold one; they place the button and run the countdown's one-second timer.
class ShopCategoryButton {
  public:
    // The owner's timer that calls updateCountdown.
    static constexpr const char* kTimerKey = "custom_shop_cell_one_sec_update";
    static constexpr const char* kNotificationName = "notif";

    static constexpr int kCardsCategory = 1;
    static constexpr int kChestsCategory = 2;
    static constexpr int kConsumablesCategory = 3;
    static constexpr int kResourcesCategory = 4;
    static constexpr int kOffersCategory = 5;
    static constexpr int kEasterEggCategory = 6;

    // The category's button added to parent at the origin, anchored bottom-left and tagged with
    // the category, replacing one built before; null when its picture is missing. The mark
    // shows when markShown. A release on the button reaches onTouch.
    TableButton* build(engine::Node* parent, int category, bool markShown,
                       engine::ui::Widget::TouchCallback onTouch);
    // Removes the button (and its countdown).
    void remove();
    // Shows the time left to the easter-egg game; when it has come, the countdown goes and the
    // button is enabled. False when no countdown runs (any more).
    bool updateCountdown();

    // The mark's rule for the categories of new items (1 to 4: armour, weapons, consumables,
    // packages) and the easter-egg game (free now); false for the others.
    static bool newItemsMarkShown(int category);

    TableButton* getButton() const { return _button; }
    engine::Sprite* getTimerBox() const { return _timerBox; }
    gdLabel* getTimerLabel() const { return _timerLabel; }

  private:
    // Children of the owner's node, or null.
    TableButton* _button = nullptr;
    engine::Sprite* _timerBox = nullptr;
    gdLabel* _timerLabel = nullptr;
};

}  // namespace Galdora
