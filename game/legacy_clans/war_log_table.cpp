/*
 * Keeps the war entries and serves them to a table view as both its data source and its delegate.
 * loadItems stores the list and builds a fresh view, which then asks back for the row count, sizes
 * and cells. The target and the selector have to be set before that, since cells receive them
 * while being filled.
 */
#include "game/legacy_clans/war_log_table.h"

namespace Galdora {

namespace {
constexpr float kContentExtraHeight = 20;
}  // namespace

WarLogTable* WarLogTable::create(engine::Node* target, const engine::Size& size) {
    return engine::createRef(new WarLogTable(),
                             [&](WarLogTable* table) { return table->init(target, size); });
}

bool WarLogTable::init(engine::Node* target, const engine::Size& size) {
    if (!engine::Node::init()) {
        return false;
    }
    _target = target;
    _size = size;
    setContentSize(size);
    return true;
}

WarLogTable::~WarLogTable() {
    // The table view may outlive this node until the next drain: it must not call back.
    if (_tableView) {
        _tableView->setDataSource(nullptr);
        _tableView->setDelegate(nullptr);
    }
}

void WarLogTable::loadItems(const std::vector<engine::RefPtr<WarLogEntry>>& entries) {
    // Stored before the view exists, because the view reads the rows back from here.
    _entries = entries;
    if (_tableView) {
        _tableView->setDataSource(nullptr);
        _tableView->setDelegate(nullptr);
        _tableView->removeFromParent();
        _tableView = nullptr;
    }
    engine::ui::TableView* table = engine::ui::TableView::create(this, _size);
    // Without a view the entries stay stored, but nothing is shown until a later loadItems
    // succeeds.
    if (!table) {
        return;
    }
    table->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    table->setDelegate(this);
    table->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TOP_DOWN);
    addChild(table, kTableZOrder);
    _tableView = table;
    table->reloadData();
}

engine::Size WarLogTable::getTableViewContentSize() const {
    return engine::Size(_size.width, _size.height + kContentExtraHeight);
}

engine::Size WarLogTable::tableCellSizeForIndex(engine::ui::TableView*, long) {
    return engine::Size(_size.width, kRowHeight);
}

// Reuses a cell that has scrolled out of view and creates one only when there is none. For an
// index outside the entries the cell goes back unfilled.
engine::ui::TableViewCell* WarLogTable::tableCellAtIndex(engine::ui::TableView* table, long idx) {
    auto* cell = dynamic_cast<CustomWarLogCell*>(table->dequeueCell());
    if (!cell) {
        cell = CustomWarLogCell::create();
    }
    if (!cell || idx < 0 || static_cast<size_t>(idx) >= _entries.size()) {
        return cell;
    }
    // Set on reused cells too, so that they follow the current target and selector.
    cell->setTarget(_target);
    cell->setViewSelector(_viewSelector);
    cell->updateItem(_entries[static_cast<size_t>(idx)].get(), tableCellSizeForIndex(table, idx));
    return cell;
}

long WarLogTable::numberOfCellsInTableView(engine::ui::TableView*) {
    return static_cast<long>(_entries.size());
}

}  // namespace Galdora
