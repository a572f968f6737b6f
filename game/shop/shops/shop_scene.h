#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/ui/layout.h"
#include "engine/ui/table_view.h"
#include "game/core/screens/layer_extension.h"

namespace Galdora {

class LiveOpsVisualInfo;
class ShopItemBase;

// What the shop screen shows: its list of categories, or one category's items. Cards, chests
// and easter eggs open screens of their own.
enum class ShopCategory : int {
    CategoryList = 0,
    Cards = 1,
    Chests = 2,
    Consumables = 3,
    Resources = 4,
    SpecialOffers = 5,
    EasterEggs = 6,
};

// The main shop: six category buttons, or a scrolling table of item cards of one category
// (consumables, resources, special offers); a touched card opens the popup that sells it. Back
// first returns from a category to the list, then closes the scene. When the latest sale that
// ran at opening ends, the table is reloaded once so that every card drops its sale look.
class ShopScene : public LayerExtension,
                  public engine::ui::TableViewDataSource,
                  public engine::ui::TableViewDelegate {
  public:
    static constexpr const char* kBackgroundFrame = "SHOP_Background.png";
    static constexpr int kAccessConfig = 58;
    static constexpr int kEasterEggConfig = 83;
    static constexpr int kTutorialStep = 22;
    static constexpr int kCellsPerRow = 4;
    static constexpr float kRowWidth = 480;
    static constexpr float kListRowHeight = 105;
    static constexpr float kItemRowHeight = 120;
    static constexpr float kContentWidth = 470;
    static constexpr float kTableWidth = 440;
    static constexpr float kJumpSeconds = 0.5f;

    // A new scene of the screen; null when it cannot be made (the shop switch is off). An item
    // id other than -1 shows that catalogue item's category.
    static engine::Scene* createScene(int itemId, ShopCategory category);
    static ShopScene* create(int itemId, ShopCategory category);

    // The receiver of every card touch: a category button (its tag the category) or an item
    // card.
    void buyCallback(engine::Ref* sender);
    // Shows the category of a catalogue item and scrolls to it on the next frame.
    void jumpToItem(int itemId);
    void updateTableData(bool keepOffset);
    int getItemsCountForCurrentCategory() const;
    // The vertical offset that shows the resource at index of count in view.
    static float getJumpOffset(int count, int index, int perRow, float rowHeight);

    void popThis() override;
    void refreshPopup() override;
    void update(float dt) override;
    void onEnter() override;

    engine::Size tableCellSizeForIndex(engine::ui::TableView* table, long idx) override;
    engine::ui::TableViewCell* tableCellAtIndex(engine::ui::TableView* table, long idx) override;
    long numberOfCellsInTableView(engine::ui::TableView* table) override;
    void tableCellTouched(engine::ui::TableView* table, engine::ui::TableViewCell* cell) override;

    ShopCategory getCategory() const { return _category; }
    int getPerRow() const { return _perRow; }
    // Catalogue ids of the lists, in the order shown.
    const std::vector<int>& getSpecialItems() const { return _specialItems; }
    const std::vector<int>& getConsumableItems() const { return _consumableItems; }
    const std::vector<int>& getResourceItems() const { return _resourceItems; }
    bool getSaleRunning() const { return _saleRunning; }
    int64_t getSaleEnd() const { return _saleEnd; }
    // Reloads of the table since the screen was built.
    int getReloadCount() const { return _reloads; }
    engine::ui::TableView* getTable() const { return _table; }
    LiveOpsVisualInfo* getLiveOpBadge() const { return _liveOpBadge; }

    const char* getTypeName() const override { return "ShopScene"; }

  private:
    ShopScene() = default;
    bool init(int itemId, ShopCategory category);
    void buildTable();
    void updateShopItems();
    void addShopItem(ShopItemBase* item);
    // The ids of the current category's list; empty for the category list and the chests.
    const std::vector<int>* currentList() const;
    void showCategory(ShopCategory category);
    void setTableScrolls(bool scrolls);
    void handleLiveUpsFalg();
    void openItemPopup(ShopItemBase* item);
    void scrollToJumpItem();

    ShopCategory _category = ShopCategory::CategoryList;
    int _perRow = 3;
    std::vector<int> _specialItems;
    std::vector<int> _cardItems;
    std::vector<int> _consumableItems;
    std::vector<int> _resourceItems;
    std::vector<int> _eggItems;
    std::optional<int> _jumpItem;
    bool _saleRunning = false;
    int64_t _saleEnd = 0;
    int _reloads = 0;
    LiveOpsVisualInfo* _liveOpBadge = nullptr;  // child of the background, or null
    engine::Sprite* _background = nullptr;
    engine::Node* _content = nullptr;
    engine::ui::Layout* _tableFrame = nullptr;
    engine::ui::TableView* _table = nullptr;
};

}  // namespace Galdora
