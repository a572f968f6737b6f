/*
 * Lays out a scrolling list of cells and keeps cell nodes only for the indices in view. A reload
 * turns the data source's sizes into running starts in _starts; scrolling then compares the
 * container's position with those starts, recycles cells that left the view into _freed and asks
 * the data source for the ones that came in. Nothing is laid out until reloadData has run, and it
 * must run again whenever the count or sizes change. Data source and delegate calls can re-enter
 * the table, so state is updated before or rechecked after them.
 */
#include "engine/ui/table_view.h"

#include <algorithm>
#include <string>

namespace engine::ui {

TableViewCell* TableViewCell::create() {
    return createRef(new TableViewCell(), [](TableViewCell* c) { return c->init(); });
}

void TableViewCell::describe(PropertyList& properties) const {
    properties.emplace_back("idx", std::to_string(_idx));
}

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize) {
    return createRef(new TableView(),
                     [&](TableView* t) { return t->initWithViewSize(dataSource, viewSize); });
}

bool TableView::initWithViewSize(TableViewDataSource* dataSource, const Size& viewSize) {
    if (!ScrollView::init()) {
        return false;
    }
    _dataSource = dataSource;
    setContentSize(viewSize);
    setBounceEnabled(true);
    return true;
}

void TableView::setDirection(Direction direction) {
    // Any direction other than horizontal becomes vertical, because the layout has a single main
    // axis.
    ScrollView::setDirection(direction == Direction::HORIZONTAL ? direction : Direction::VERTICAL);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (order != _fillOrder) {
        _fillOrder = order;
        // Cell origins and the starting offset both depend on the fill order, so the whole layout
        // is rebuilt. An unchanged order skips this and keeps the scroll position.
        reloadData();
    }
}

// Builds running sums, so that one cell's size is the difference of two neighbouring entries:
// heights 40, 60 and 50 give {0, 40, 100, 150}. Without a data source, or with a count of zero or
// less, only the leading 0 remains. Negative sizes count as 0, which keeps the entries in
// ascending order for the binary search in getVisibleIndices.
void TableView::computePositions() {
    _starts.assign(1, 0);
    const long count = _dataSource ? std::max(0L, _dataSource->numberOfCellsInTableView(this)) : 0;
    for (long i = 0; i < count; ++i) {
        Size s = _dataSource->tableCellSizeForIndex(this, i);
        _starts.push_back(_starts.back() + std::max(0.0f, isVertical() ? s.height : s.width));
    }
}

Vec2 TableView::cellOrigin(long idx) const {
    const float start = _starts[static_cast<size_t>(idx)];
    if (!isVertical()) {
        return {start, 0};
    }
    const float height = _starts[static_cast<size_t>(idx) + 1] - start;
    const float inner = getInnerContainerSize().height;
    // The y axis points up while top-down rows are counted from the top, so the start is mirrored:
    // in a container 300 high, a row starting at 40 with height 60 gets y = 300 - 40 - 60 = 200.
    // Using the container's height rather than the total keeps the first row at the top edge.
    return {0, _fillOrder == VerticalFillOrder::TOP_DOWN ? inner - start - height : start};
}

void TableView::reloadData() {
    // Raised before any delegate call, so that a refreshVisibleCells further up the stack sees
    // that its index lists are out of date.
    ++_reloads;
    // One cell at a time: the delegate may reload again from tableCellWillRecycle.
    while (!_used.empty()) {
        recycle(_used.begin()->first);
    }
    _touchedCell.reset();
    computePositions();
    const float total = _starts.back();
    const Size view = getContentSize();
    // Size first with the container at the origin so that the new start is in view.
    getInnerContainer()->setPosition(Vec2::ZERO);
    setInnerContainerSize(isVertical() ? Size(view.width, total) : Size(total, view.height));
    // The lowest offset depends on the new container size, so it is read only after that size is
    // set. With a view of 100 and rows totalling 500, a top-down table starts at y = -400; the
    // other layouts start at 0.
    const Vec2 start = isVertical() && _fillOrder == VerticalFillOrder::TOP_DOWN
                           ? Vec2(0, minContainerOffset().y)
                           : Vec2::ZERO;
    getInnerContainer()->setPosition(start);
    refreshVisibleCells();
}

// Hands out the cell that has waited longest. On null the data source has to make a new cell
// itself.
TableViewCell* TableView::dequeueCell() {
    if (_freed.empty()) {
        return nullptr;
    }
    RefPtr<TableViewCell> cell = _freed.front();
    _freed.erase(_freed.begin());
    // Handed to the data source without an owner: it is alive until the frame ends.
    cell->retain();
    cell->autorelease();
    return cell.get();
}

TableViewCell* TableView::cellAtIndex(long idx) const {
    auto it = _used.find(idx);
    return it == _used.end() ? nullptr : it->second.get();
}

// Returns the indices in ascending order, which the binary search in refreshVisibleCells relies
// on. For example, ten rows of 50 in a view of 100 at offset y = -200, filled top-down, give low =
// 200, high = 300 and a span from 200 to 300. The first end past 200 is 250, so index 4 comes
// first, then 5; index 6 starts at 300 and ends the loop.
std::vector<long> TableView::getVisibleIndices() const {
    const long count = static_cast<long>(_starts.size()) - 1;
    if (count <= 0) {
        return {};
    }
    const Size view = getContentSize();
    const Vec2 offset = getContentOffset();
    // Visible span along the main axis, measured from the first cell.
    float from;
    float to;
    if (isVertical()) {
        const float inner = getInnerContainerSize().height;
        const float low = -offset.y;
        const float high = low + view.height;
        if (_fillOrder == VerticalFillOrder::TOP_DOWN) {
            from = inner - high;
            to = inner - low;
        } else {
            from = low;
            to = high;
        }
    } else {
        from = -offset.x;
        to = from + view.width;
    }
    std::vector<long> out;
    // First cell whose end lies past `from`.
    auto first = std::upper_bound(_starts.begin() + 1, _starts.end(), from);
    for (auto it = first; it != _starts.end(); ++it) {
        const long idx = static_cast<long>(it - _starts.begin()) - 1;
        if (_starts[static_cast<size_t>(idx)] >= to) {
            break;
        }
        if (*it > _starts[static_cast<size_t>(idx)]) {  // zero-size cells are never shown
            out.push_back(idx);
        }
    }
    return out;
}

void TableView::showCell(long idx) {
    // The index may be stale: a delegate call may have reloaded fewer rows meanwhile.
    if (!_dataSource || _used.count(idx) || idx < 0 ||
        idx >= static_cast<long>(_starts.size()) - 1) {
        return;
    }
    RefPtr<TableViewCell> cell = _dataSource->tableCellAtIndex(this, idx);
    // A null cell leaves the index blank; it is asked for again at the next refresh that finds it
    // in view.
    if (!cell) {
        return;
    }
    // The data source may return a cell that still waits in the reuse queue. Left there, it could
    // be dequeued for a second index while it is on show.
    std::erase(_freed, cell);
    cell->setIdx(idx);
    cell->setAnchorPoint(Vec2::ZERO);
    cell->setPosition(cellOrigin(idx));
    if (cell->getParent() != getInnerContainer()) {
        // Leaves any other parent without clean-up, for the same reason as in recycle.
        cell->removeFromParentAndCleanup(false);
        getInnerContainer()->addChild(cell.get());
    }
    _used[idx] = cell;
}

// Recycled cells leave without clean-up so that their children keep their listeners and
// timers for the next use.
void TableView::recycle(long idx) {
    auto it = _used.find(idx);
    if (it == _used.end()) {
        return;
    }
    RefPtr<TableViewCell> cell = it->second;
    // The entry goes before the delegate is called, so a nested reload does not recycle this cell
    // a second time. The cell joins _freed only after the call, so that reload cannot hand it out
    // either; the local reference keeps it alive in between.
    _used.erase(it);
    if (_delegate) {
        _delegate->tableCellWillRecycle(this, cell.get());
    }
    if (_touchedCell == cell) {
        // A recycled cell stands for no index any more, so a touch still in progress must not
        // report it later.
        _touchedCell.reset();
    }
    cell->reset();
    _freed.push_back(cell);
    getInnerContainer()->removeChild(cell.get(), false);
}

void TableView::refreshVisibleCells() {
    const std::vector<long> visible = getVisibleIndices();
    // Indices are collected first because recycle erases from _used, which would break the loop
    // over it.
    std::vector<long> gone;
    for (const auto& [idx, cell] : _used) {
        if (!std::binary_search(visible.begin(), visible.end(), idx)) {
            gone.push_back(idx);
        }
    }
    const uint64_t reloads = _reloads;
    // Recycling comes before showing, so that cells which just left the view can be reused for the
    // ones entering it.
    for (long idx : gone) {
        recycle(idx);
        if (_reloads != reloads) {
            return;  // the delegate reloaded, which showed the new cells
        }
    }
    for (long idx : visible) {
        showCell(idx);
    }
}

void TableView::onContainerMoved() {
    if (_starts.empty()) {
        return;
    }
    // Cells are brought up to date before the delegate hears of the scroll, so cellAtIndex answers
    // for the new position.
    refreshVisibleCells();
    if (_delegate) {
        _delegate->scrollViewDidScroll(this);
    }
}

void TableView::updateCellAtIndex(long idx) {
    if (idx < 0 || idx >= static_cast<long>(_starts.size()) - 1) {
        return;
    }
    recycle(idx);
    showCell(idx);
}

// The index is not used: every position is computed afresh. reloadData jumps to the start, so the
// old offset is put back, clamped because the range may have changed.
void TableView::insertCellAtIndex(long) {
    const Vec2 offset = getContentOffset();
    reloadData();
    setContentOffset(clampToRange(offset));
}

void TableView::removeCellAtIndex(long idx) {
    insertCellAtIndex(idx);
}

void TableView::setContentOffset(const Vec2& offset, bool animated) {
    scrollToContainerPosition(offset, animated ? kDefaultScrollTime : 0, false);
}

void TableView::setContentOffsetInDuration(const Vec2& offset, float seconds) {
    scrollToContainerPosition(offset, seconds, false);
}

TableViewCell* TableView::cellAtWorldPoint(const Vec2& point) const {
    for (const auto& [idx, cell] : _used) {
        const Vec2 local = cell->getParent()->convertToNodeSpace(point);
        // The box comes from the layout and spans the full width or height of the view, so a cell
        // is hit across its whole slot whatever its own content size. The cell's position is its
        // lower left corner, since showCell sets the anchor to zero.
        Rect box(
            cell->getPosition(),
            isVertical()
                ? Size(getContentSize().width,
                       _starts[static_cast<size_t>(idx) + 1] - _starts[static_cast<size_t>(idx)])
                : Size(_starts[static_cast<size_t>(idx) + 1] - _starts[static_cast<size_t>(idx)],
                       getContentSize().height));
        if (box.containsPoint(local)) {
            return cell.get();
        }
    }
    return nullptr;
}

bool TableView::onTouchBegan(Touch* touch, Event* event) {
    if (!ScrollView::onTouchBegan(touch, event)) {
        return false;
    }
    _touchMoved = false;
    _touchBegan = touch->getLocation();
    _touchedCell = cellAtWorldPoint(touch->getLocation());
    if (_touchedCell && _delegate) {
        _delegate->tableCellHighlight(this, _touchedCell.get());
    }
    return true;
}

void TableView::onTouchMoved(Touch* touch, Event* event) {
    ScrollView::onTouchMoved(touch, event);
    // Beyond the threshold the touch counts as a drag for the rest of its life: the cell is
    // dropped and does not come back if the finger returns.
    if (!_touchMoved && touch->getLocation().distance(_touchBegan) > getDragThreshold()) {
        _touchMoved = true;
        if (_touchedCell && _delegate) {
            _delegate->tableCellUnhighlight(this, _touchedCell.get());
        }
        _touchedCell.reset();
    }
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
    // Taken over before the base class runs, so the member is already clear for whatever that call
    // sets off. The delegate then gets the unhighlight before the touch.
    RefPtr<TableViewCell> cell = _touchedCell;
    _touchedCell.reset();
    ScrollView::onTouchEnded(touch, event);
    if (cell && !_touchMoved && _delegate) {
        _delegate->tableCellUnhighlight(this, cell.get());
        _delegate->tableCellTouched(this, cell.get());
    }
}

void TableView::onTouchCancelled(Touch* touch, Event* event) {
    if (_touchedCell && _delegate) {
        _delegate->tableCellUnhighlight(this, _touchedCell.get());
    }
    _touchedCell.reset();
    ScrollView::onTouchCancelled(touch, event);
}

void TableView::describe(PropertyList& properties) const {
    ScrollView::describe(properties);
    properties.emplace_back("cells", std::to_string(static_cast<long>(_starts.size()) - 1));
    properties.emplace_back("shown", std::to_string(_used.size()));
}

}  // namespace engine::ui
