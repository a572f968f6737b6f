#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/ui/scroll_view.h"

namespace engine::ui {

class TableView;

// One row (or column) of a table view; reused through TableView::dequeueCell with its children.
class TableViewCell : public Node {
  public:
    static TableViewCell* create();
    static constexpr long INVALID_INDEX = -1;

    long getIdx() const { return _idx; }
    void setIdx(long idx) { _idx = idx; }
    // Called when the cell is recycled.
    virtual void reset() { _idx = INVALID_INDEX; }

    const char* getTypeName() const override { return "TableViewCell"; }
    void describe(PropertyList& properties) const override;

  protected:
    TableViewCell() = default;

  private:
    long _idx = INVALID_INDEX;
};

class TableViewDataSource {
  public:
    virtual ~TableViewDataSource() = default;
    virtual Size tableCellSizeForIndex(TableView* table, long /*idx*/) {
        return cellSizeForTable(table);
    }
    virtual Size cellSizeForTable(TableView*) { return Size::ZERO; }
    virtual TableViewCell* tableCellAtIndex(TableView* table, long idx) = 0;
    virtual long numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate {
  public:
    virtual ~TableViewDelegate() = default;
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    virtual void tableCellHighlight(TableView*, TableViewCell*) {}
    virtual void tableCellUnhighlight(TableView*, TableViewCell*) {}
    // May change the data and call reloadData.
    virtual void tableCellWillRecycle(TableView*, TableViewCell*) {}
    virtual void scrollViewDidScroll(TableView*) {}
    virtual void scrollViewDidZoom(TableView*) {}
};

// A scroll view that asks its data source only for the cells in view and recycles the others.
//
// The content offset is the inner container's position. A vertical table filled top-down has
// offset y from −range (the first cells in view) to 0 (the last cells in view), where
// range = total cell height − view height. reloadData asks the data source again and shows
// the start of the table; to keep the scroll position, read the offset before and set it after.
class TableView : public ScrollView {
  public:
    enum class VerticalFillOrder { TOP_DOWN, BOTTOM_UP };

    // The data source and delegate are not owned and must outlive the table (or be cleared).
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize);

    void setDataSource(TableViewDataSource* source) { _dataSource = source; }
    void setDelegate(TableViewDelegate* delegate) { _delegate = delegate; }
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return _fillOrder; }

    void reloadData();
    // A cell from the reuse queue, or null.
    TableViewCell* dequeueCell();
    // The cell shown for idx, or null when it is out of view.
    TableViewCell* cellAtIndex(long idx) const;
    void updateCellAtIndex(long idx);
    void insertCellAtIndex(long idx);
    void removeCellAtIndex(long idx);

    Vec2 getContentOffset() const { return getInnerContainerPosition(); }
    void setContentOffset(const Vec2& offset, bool animated = false);
    void setContentOffsetInDuration(const Vec2& offset, float seconds);
    Vec2 minContainerOffset() const { return getMinContainerPosition(); }
    Vec2 maxContainerOffset() const { return getMaxContainerPosition(); }
    // Cells in view now, by index.
    std::vector<long> getVisibleIndices() const;

    void setDirection(Direction direction) override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    const char* getTypeName() const override { return "TableView"; }
    void describe(PropertyList& properties) const override;

  protected:
    TableView() = default;
    bool initWithViewSize(TableViewDataSource* dataSource, const Size& viewSize);
    void onContainerMoved() override;

  private:
    bool isVertical() const { return getDirection() != Direction::HORIZONTAL; }
    void computePositions();
    // Offset of cell idx along the main axis, in container coordinates (its low edge).
    Vec2 cellOrigin(long idx) const;
    void showCell(long idx);
    void recycle(long idx);
    void refreshVisibleCells();
    TableViewCell* cellAtWorldPoint(const Vec2& point) const;

    TableViewDataSource* _dataSource = nullptr;
    TableViewDelegate* _delegate = nullptr;
    VerticalFillOrder _fillOrder = VerticalFillOrder::TOP_DOWN;
    // Start of each cell along the main axis, from the first cell; one extra entry: the total.
    std::vector<float> _starts;
    std::map<long, RefPtr<TableViewCell>> _used;
    std::vector<RefPtr<TableViewCell>> _freed;
    RefPtr<TableViewCell> _touchedCell;
    // Counts reloads, so that work begun before a nested reload stops.
    uint64_t _reloads = 0;
    bool _touchMoved = false;
    Vec2 _touchBegan;
};

}  // namespace engine::ui
