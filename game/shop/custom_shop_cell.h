#pragma once

#include <array>
#include <functional>

#include "engine/scene/node.h"
#include "engine/scene/sprite.h"
#include "game/core/data/currency.h"
#include "game/core/services/gd_label.h"
#include "game/core/ui/table_button.h"
#include "game/shop/shop_category_button.h"

namespace Galdora {

class ShopItemBase;

// One card of a shop table: an item card (picture, name, prices in gold, gems and real money
// with their sale looks, the "new" and sale badges, lock looks, the piggy bank's countdown) or
// a category button of the shop's category list (picture, title, notification dot, the
// easter-egg countdown). Tables reuse cells: every fill first clears what the last one left.
class CustomShopCell : public engine::Node {
  public:
    // Receives the touched card or category button.
    using BuySelector = std::function<void(engine::Ref* sender)>;

    static constexpr const char* kTimerKey = ShopCategoryButton::kTimerKey;
    static constexpr const char* kFreeLabelName = "free_label";
    static constexpr const char* kNotificationName = ShopCategoryButton::kNotificationName;
    static constexpr float kCardWidth = 90;
    static constexpr float kCategoryWidth = 120;

    // The categories of the shop's list (ShopCategory 1 to 6).
    static constexpr int kCardsCategory = ShopCategoryButton::kCardsCategory;
    static constexpr int kChestsCategory = ShopCategoryButton::kChestsCategory;
    static constexpr int kConsumablesCategory = ShopCategoryButton::kConsumablesCategory;
    static constexpr int kResourcesCategory = ShopCategoryButton::kResourcesCategory;
    static constexpr int kOffersCategory = ShopCategoryButton::kOffersCategory;
    static constexpr int kEasterEggCategory = ShopCategoryButton::kEasterEggCategory;

    static CustomShopCell* create();

    void setBuySelector(BuySelector selector) { _buySelector = std::move(selector); }

    // Shows the item's card in column 0 to 3 of a row. Null shows nothing.
    void updateItem(ShopItemBase* item, int column);
    // Shows the button of a shop category in column 0 to 2 of a row.
    void updateCategory(int category, int column);

    // The catalogue item a card shows; null for another sender or an item the catalogue no
    // longer has.
    static ShopItemBase* itemOfCard(engine::Ref* sender);

    void onExit() override;

    // Parts, for the screens that place them and for tests; null when absent.
    TableButton* getItemCard() const { return _card; }
    TableButton* getCategoryButton() const { return _category.getButton(); }
    gdLabel* getNameLabel() const { return _nameLabel; }
    engine::Sprite* getIcon() const { return _icon; }
    gdLabel* getLevelLabel() const { return _levelLabel; }
    engine::Sprite* getNewBadge() const { return _newBadge; }
    engine::Sprite* getSaleBadge() const { return _saleBadge; }
    gdLabel* getSaleLabel() const { return _saleLabel; }
    engine::Node* getPriceGroup(Currency currency) const;
    gdLabel* getPriceLabel(Currency currency) const;
    gdLabel* getFinalPriceLabel(Currency currency) const;
    engine::Sprite* getPiggyTimerBox() const { return _piggyTimerBox; }
    gdLabel* getPiggyTimerLabel() const { return _piggyTimerLabel; }
    engine::Sprite* getEggTimerBox() const { return _category.getTimerBox(); }
    gdLabel* getEggTimerLabel() const { return _category.getTimerLabel(); }

    const char* getTypeName() const override { return "CustomShopCell"; }

  private:
    // One price group: icon, price and the final price shown during a sale.
    struct PriceGroup {
        engine::Node* node = nullptr;
        engine::Sprite* icon = nullptr;
        gdLabel* price = nullptr;
        gdLabel* finalPrice = nullptr;
    };
    // Gold, gem and real money, in that order.
    enum PriceIndex { GoldPrice = 0, GemPrice = 1, MoneyPrice = 2 };

    CustomShopCell() = default;
    // The index in _prices; -1 for another currency.
    static int priceIndex(Currency currency);
    bool init() override;

    bool makeCard();
    PriceGroup makePriceGroup(const char* iconFrame, const engine::Vec2& position, bool grouped);
    void showIcon(ShopItemBase* item);
    void showLevel(ShopItemBase* item);
    void showPrices(ShopItemBase* item);
    void showSale(ShopItemBase* item);
    void showFreeLabel(ShopItemBase* item);
    void showPiggyTimer(ShopItemBase* item);
    void showLockLook(ShopItemBase* item);
    bool categoryDotShown(int category) const;
    void onButtonTouched(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void oneSecondUpdate(float dt);

    BuySelector _buySelector;
    // Children (of the cell or of its card), or null.
    TableButton* _card = nullptr;
    gdLabel* _nameLabel = nullptr;
    engine::Sprite* _icon = nullptr;
    gdLabel* _levelLabel = nullptr;
    gdLabel* _levelTextLabel = nullptr;
    std::array<PriceGroup, 3> _prices{};
    engine::Sprite* _newBadge = nullptr;
    engine::Sprite* _saleBadge = nullptr;
    gdLabel* _saleLabel = nullptr;
    engine::Sprite* _piggyTimerBox = nullptr;
    gdLabel* _piggyTimerLabel = nullptr;
    ShopCategoryButton _category;
};

}  // namespace Galdora
