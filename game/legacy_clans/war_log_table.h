#pragma once

#include <vector>

#include "engine/base/ref_ptr.h"
#include "engine/scene/node.h"
#include "engine/ui/table_view.h"
#include "game/legacy_clans/custom_war_log_cell.h"
#include "game/legacy_clans/war_log_entry.h"

namespace Galdora {

// The list of the older war log: one row of 38 points per war, filled from the top. Touching a
// row does nothing; its information button calls the view selector.
class WarLogTable : public engine::Node,
                    public engine::ui::TableViewDataSource,
                    public engine::ui::TableViewDelegate {
  public:
    static constexpr float kRowHeight = 38;
    static constexpr int kTableZOrder = 100;

    static WarLogTable* create(engine::Node* target, const engine::Size& size);

    void setViewSelector(CustomWarLogCell::ViewSelector selector) {
        _viewSelector = std::move(selector);
    }
    // Shows the entries in place of the earlier ones, in a new table view.
    void loadItems(const std::vector<engine::RefPtr<WarLogEntry>>& entries);
    // Its size plus 20 in height.
    engine::Size getTableViewContentSize() const;

    const std::vector<engine::RefPtr<WarLogEntry>>& getEntries() const { return _entries; }
    engine::ui::TableView* getTableView() const { return _tableView; }

    engine::Size tableCellSizeForIndex(engine::ui::TableView* table, long idx) override;
    engine::ui::TableViewCell* tableCellAtIndex(engine::ui::TableView* table, long idx) override;
    long numberOfCellsInTableView(engine::ui::TableView* table) override;
    void tableCellTouched(engine::ui::TableView*, engine::ui::TableViewCell*) override {}

    const char* getTypeName() const override { return "WarLogTable"; }

  private:
    WarLogTable() = default;
    ~WarLogTable() override;
    bool init(engine::Node* target, const engine::Size& size);

    engine::Node* _target = nullptr;  // the war log panel, this table's parent
    CustomWarLogCell::ViewSelector _viewSelector;
    engine::Size _size;
    std::vector<engine::RefPtr<WarLogEntry>> _entries;
    engine::ui::TableView* _tableView = nullptr;  // child
};

}  // namespace Galdora
