#pragma once

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "engine/ui/bars.h"
#include "engine/ui/layout.h"
#include "engine/ui/table_view.h"
#include "game/roosters/barracks/inventory_base.h"
#include "game/roosters/barracks/inventory_cell.h"
#include "game/roosters/inventory_system.h"

namespace Galdora {

// The rows of the item panel's table: for each group of owned items (ascending key) a header
// row, then the group's item ids two per row. The last row is always an empty item row.
struct InventoryRows {
    enum Kind : int { Header = 0, Items = 1 };

    static constexpr int kColumns = 2;
    static constexpr float kHeaderHeight = 24;
    static constexpr float kItemRowHeight = 54;

    static InventoryRows build(const InventorySystem::ItemsByKey& groups);

    int count() const { return static_cast<int>(kinds.size()); }
    float height() const;

    std::map<int, std::pair<Kind, int>> kinds;  // row -> (kind, group key)
    std::map<int, std::vector<int>> items;      // item row -> catalogue ids
};

// The item side panel: the player's owned items of one slot family in a scrolling table of
// cards, grouped by minimum level or by rarity. A touch on a card equips or removes that item
// on the opener's working copy at once; the opener saves the copy when the panel closes.
class InventoryPanel : public InventoryBase,
                       public engine::ui::TableViewDataSource,
                       public engine::ui::TableViewDelegate {
  public:
    // 0 to 2 the armour subtypes 20 to 22, 3 weapons, 4 consumables.
    enum InventoryTab : int { Helmet = 0, Armor = 1, Shield = 2, Weapon = 3, Consumable = 4 };
    static constexpr int kTabCount = 5;

    static constexpr int kFirstCellTag = 10;
    static constexpr int kHeaderTag = 12;
    static constexpr float kTableWidth = 126;
    static constexpr float kTableHeight = 148.59f;
    static constexpr int kSliderMaxPercent = 1000;

    using ItemChangeCallback = std::function<void()>;

    // Null when a part cannot be made.
    static InventoryPanel* create(int tab, RoosterData* rooster, CloseCallback onClose,
                                  DoneCallback onDone, ItemChangeCallback onItemChange,
                                  int gameType);
    ~InventoryPanel() override;

    // Shows another tab; nothing for the current or a disabled one.
    void changeTab(int tab);
    // Disabling the current tab moves to the first other enabled one; with none left the
    // panel slides out without saving.
    void setTabEnable(int tab, bool enabled);
    bool isTabEnable(int tab);

    // The done callback with true, then the slide out.
    void popThis() override;
    // After the repair panel on top closes: the rows again and the working copy's items
    // checked.
    void refreshPopup() override;

    // The card touch: equips or removes the cell's item on the working copy.
    void itemCallback(InventoryCell* cell);
    // The info button: the item's detail and repair panel over this one.
    void infoCallback(int itemId);
    void filterCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    int getCurrentTab() const { return _currentTab; }
    int getFilter() const { return _filter; }
    bool getWeaponSlotSwitch() const { return _weaponSlotSwitch; }
    const InventoryRows& getRows() const { return _rows; }
    float getScrollRange() const { return _scrollRange; }
    engine::ui::TableView* getTable() const { return _table; }
    engine::ui::Slider* getSlider() const { return _slider; }
    engine::ui::Button* getFilterButton() const { return _filterButton; }
    gdLabel* getFilterLabel() const { return _filterLabel; }

    // Table data source and delegate.
    engine::Size tableCellSizeForIndex(engine::ui::TableView* table, long idx) override;
    engine::ui::TableViewCell* tableCellAtIndex(engine::ui::TableView* table, long idx) override;
    long numberOfCellsInTableView(engine::ui::TableView* table) override;
    void tableCellTouched(engine::ui::TableView*, engine::ui::TableViewCell*) override {}
    void scrollViewDidScroll(engine::ui::TableView* table) override;

    const char* getTypeName() const override { return "InventoryPanel"; }

  protected:
    bool setButtons() override;
    bool setTabIcons() override;
    void updateTabs() override;
    void tabCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;

  private:
    InventoryPanel() = default;
    bool init(int tab, RoosterData* rooster, CloseCallback onClose, DoneCallback onDone,
              ItemChangeCallback onItemChange, int gameType);
    bool createTable();
    bool isPatternTraining() const;

    void updateInventoryItems(bool keepOffset);
    void updateTableData(bool keepOffset);
    void showHeader(engine::Node* header, int key);
    bool getIsLockItem(const RoosterShopItem* item) const;
    bool getIsItemAssigned(int itemId) const;
    InventoryCell::InventoryCellStatus getItemCellStatus(int itemId) const;
    // Equips or removes a weapon by the slot alternation; true when the slots changed.
    bool assignWeapon(RoosterShopItem* item, InventoryCell* cell);
    void sliderCallback(engine::Ref* sender, engine::ui::Slider::EventType type);

    int _currentTab = 0;
    int _filter = 1;
    bool _weaponSlotSwitch = true;
    int _gameType = 0;
    ItemChangeCallback _onItemChange;
    std::map<int, bool> _enabledTabs;
    InventoryRows _rows;
    float _scrollRange = 0;
    // Children of the background, or null.
    engine::ui::Layout* _tableFrame = nullptr;
    engine::ui::TableView* _table = nullptr;
    engine::ui::Slider* _slider = nullptr;
    engine::ui::Button* _filterButton = nullptr;
    gdLabel* _filterLabel = nullptr;
};

}  // namespace Galdora
