#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/ui/bars.h"
#include "engine/ui/layout.h"
#include "engine/ui/table_view.h"
#include "game/core/screens/layer_extension.h"

namespace Galdora {

class RoosterShopItem;

// The card gallery of weapons and armour: the items the player owns, by type, then every item
// the player does not own yet, by minimum player level. In gallery mode (the town map's
// arsenal) a tap on an owned card opens its repair panel. In pick mode (the clan arsenal) only
// owned items of the rarities the clan accepts are listed, and a tap hands the item's
// upgrade-class base id to the pick callback.
class ArsenalScene : public LayerExtension,
                     public engine::ui::TableViewDataSource,
                     public engine::ui::TableViewDelegate {
  public:
    using PickCallback = std::function<void(int baseItemId)>;

    enum class RowKind : int {
        Header = 0,       // data: 1 owned weapons, 2 owned armour, 3 not owned
        OwnedItems = 1,   // data: up to four owned item ids
        OtherItems = 2,   // data: up to four item ids the player does not own
        LevelHeader = 3,  // data: the minimum level of the items below
    };
    struct Row {
        RowKind kind;
        std::vector<int> data;
    };

    static constexpr int kOwnedWeaponsHeader = 1;
    static constexpr int kOwnedArmorHeader = 2;
    static constexpr int kNotOwnedHeader = 3;
    static constexpr int kCardsPerRow = 4;
    static constexpr int kFirstCardTag = 10;
    static constexpr float kRowWidth = 470;
    static constexpr float kHeaderHeight = 40;
    static constexpr float kItemRowHeight = 110;
    static constexpr int kSliderMaxPercent = 1000;
    static constexpr const char* kHeaderName = "header";
    static constexpr const char* kMinLevelName = "min_level";
    static constexpr const char* kDonateCompleteKey = "DONATE_COMPLETE_POPUP";

    // A new scene holding the screen in gallery mode; none when it cannot be built.
    static engine::Scene* createScene();
    // Pick mode when the callback is set, gallery mode otherwise.
    static ArsenalScene* create(PickCallback pickCallback);

    // The rows again from the inventory and the catalogue (see Row).
    void updateShopItems();
    // The table and its clipping frame.
    void createTable();
    // The rarity filter of pick mode: owned items the clan accepts for donation.
    static bool isValidPopupCard(const RoosterShopItem& item, const std::vector<int>& rarities);

    bool isPickMode() const { return static_cast<bool>(_pickCallback); }
    const std::vector<Row>& getRows() const { return _rows; }
    float getScrollRange() const { return _scrollRange; }
    engine::Sprite* getBackground() const { return _background; }
    engine::ui::Slider* getSlider() const { return _slider; }
    engine::ui::TableView* getTable() const { return _table; }

    // Table data source and delegate.
    engine::Size tableCellSizeForIndex(engine::ui::TableView* table, long idx) override;
    engine::ui::TableViewCell* tableCellAtIndex(engine::ui::TableView* table, long idx) override;
    long numberOfCellsInTableView(engine::ui::TableView* table) override;
    void tableCellTouched(engine::ui::TableView* table, engine::ui::TableViewCell* cell) override;
    void scrollViewDidScroll(engine::ui::TableView* table) override;

    // A card's button was tapped: the repair panel, or the pick callback.
    void buyCallback(engine::Ref* sender);
    void sliderCallback(engine::Ref* sender, engine::ui::Slider::EventType type);

    void onEnter() override;
    void refreshPopup() override;

    const char* getTypeName() const override { return "ArsenalScene"; }

  private:
    ArsenalScene() = default;
    ~ArsenalScene() override;
    bool init(PickCallback pickCallback);
    bool initBackground();
    void addItemRows(const std::vector<int>& ids, RowKind kind);
    void fillHeader(engine::ui::TableViewCell* cell, int header);
    void fillLevelHeader(engine::ui::TableViewCell* cell, int level);
    void fillItems(engine::ui::TableViewCell* cell, const std::vector<int>& ids);

    PickCallback _pickCallback;
    // The rows by index, numbered without gaps.
    std::vector<Row> _rows;
    float _scrollRange = 0;
    engine::Size _tableSize;
    // Children (the background is the content node), or null.
    engine::Sprite* _background = nullptr;
    engine::ui::Slider* _slider = nullptr;
    engine::ui::Layout* _tableFrame = nullptr;
    engine::ui::TableView* _table = nullptr;
};

}  // namespace Galdora
