/*
 * Keeps widgets in order in _items while the scroll view's inner container is their parent, and
 * places them in a line. Item changes go through layoutAfterChange, which an open batch postpones;
 * the direction, gravity and margin setters lay out at once even then. A layout measures the
 * items, resizes the container and then places them. Lookups first drop entries whose parent is no
 * longer the container, so indexes refer to the items still attached.
 */
#include "engine/ui/list_view.h"

#include <algorithm>

#include "engine/ui/linear_placement.h"

namespace engine::ui {

namespace {
LinearLayoutParameter::LinearGravity linearGravity(ListView::Gravity g) {
    using LG = LinearLayoutParameter::LinearGravity;
    switch (g) {
        case ListView::Gravity::LEFT:
            return LG::LEFT;
        case ListView::Gravity::RIGHT:
            return LG::RIGHT;
        case ListView::Gravity::CENTER_HORIZONTAL:
            return LG::CENTER_HORIZONTAL;
        case ListView::Gravity::TOP:
            return LG::TOP;
        case ListView::Gravity::BOTTOM:
            return LG::BOTTOM;
        case ListView::Gravity::CENTER_VERTICAL:
            return LG::CENTER_VERTICAL;
    }
    return LG::NONE;
}
}  // namespace

ListView::LayoutBatch::LayoutBatch(ListView* list) : _list(list) {
    // A null list is allowed and makes the batch do nothing.
    if (_list) {
        ++_list->_openBatches;
    }
}

ListView::LayoutBatch::~LayoutBatch() {
    // Two nested batches count 2, 1, 0, and only the drop to 0 lays out. If no item changed in the
    // meantime, nothing was held and the layout is skipped.
    if (_list && --_list->_openBatches == 0 && _list->_layoutHeld) {
        _list->_layoutHeld = false;
        _list->doLayout();
    }
}

void ListView::layoutAfterChange() {
    if (_openBatches > 0) {
        _layoutHeld = true;
        return;
    }
    doLayout();
}

ListView* ListView::create() {
    return createRef(new ListView(), [](ListView* l) { return l->init(); });
}

bool ListView::init() {
    if (!ScrollView::init()) {
        return false;
    }
    // Comes after the base init because setDirection does a layout, which resizes the inner
    // container.
    setDirection(Direction::VERTICAL);
    return true;
}

void ListView::setDirection(Direction direction) {
    // Items form a single line, so BOTH is narrowed to VERTICAL.
    ScrollView::setDirection(direction == Direction::BOTH ? Direction::VERTICAL : direction);
    // Replaces any gravity set earlier, so setGravity must be called after setDirection to last.
    _gravity = isVertical() ? Gravity::CENTER_HORIZONTAL : Gravity::CENTER_VERTICAL;
    doLayout();
}

void ListView::setGravity(Gravity gravity) {
    _gravity = gravity;
    doLayout();
}

void ListView::setItemsMargin(float margin) {
    _itemsMargin = margin;
    doLayout();
}

void ListView::insertCustomItem(Widget* item, size_t index) {
    // A widget that still has a parent is ignored; it must be taken out of there first.
    if (!item || item->getParent()) {
        return;
    }
    // An index past the end appends: 9 in a list of 3 becomes 3.
    index = std::min(index, _items.size());
    getInnerContainer()->addChild(item);
    _items.insert(_items.begin() + static_cast<std::ptrdiff_t>(index), item);
    layoutAfterChange();
}

void ListView::pushBackCustomItem(Widget* item) {
    insertCustomItem(item, _items.size());
}

void ListView::pruneDetached() const {
    // Widgets taken straight from their parent bypass this class, so they are dropped here. _items
    // is mutable to let const lookups do this. With items a, b, c and b detached, index 1 then
    // gives c.
    std::erase_if(
        _items, [this](const RefPtr<Widget>& w) { return w->getParent() != getInnerContainer(); });
}

std::vector<Widget*> ListView::getItems() const {
    pruneDetached();
    std::vector<Widget*> out;
    for (const auto& w : _items) {
        out.push_back(w.get());
    }
    return out;
}

void ListView::removeItem(size_t index) {
    pruneDetached();
    if (index >= _items.size()) {
        return;
    }
    // Holds the item so that its pointer stays valid for removeChild once the list's own reference
    // is erased.
    RefPtr<Widget> item = _items[index];
    _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(index));
    getInnerContainer()->removeChild(item.get(), true);
    layoutAfterChange();
}

void ListView::removeLastItem() {
    pruneDetached();
    // On an empty list, size() - 1 would wrap round to a huge index.
    if (!_items.empty()) {
        removeItem(_items.size() - 1);
    }
}

void ListView::removeAllItems() {
    _items.clear();
    getInnerContainer()->removeAllChildrenWithCleanup(true);
    layoutAfterChange();
}

Widget* ListView::getItem(size_t index) const {
    pruneDetached();
    return index < _items.size() ? _items[index].get() : nullptr;
}

long ListView::getIndex(const Widget* item) const {
    pruneDetached();
    auto it = std::find_if(_items.begin(), _items.end(),
                           [item](const RefPtr<Widget>& w) { return w.get() == item; });
    return it == _items.end() ? -1 : static_cast<long>(it - _items.begin());
}

void ListView::doLayout() {
    const Size view = getContentSize();
    const bool vertical = isVertical();
    const std::vector<Widget*> items = getItems();
    const float length = linearLength(items, vertical, _itemsMargin);
    // Must come before the placement, which starts a column from the top of the container. Three
    // items 40 high with a margin of 10 ask for a length of 140; the placement then uses the size
    // read back from the container.
    setInnerContainerSize(vertical ? Size(view.width, length) : Size(length, view.height));
    placeLinearly(items, getInnerContainerSize(), vertical, _itemsMargin, linearGravity(_gravity));
}

// Gives the container position that brings a point of the item onto a point of the view. The index
// must already be in range.
Vec2 ListView::containerPositionFor(size_t index, const Vec2& ratio, const Vec2& anchor) const {
    const Widget* item = _items[index].get();
    const Size size(item->getContentSize().width * item->getScaleX(),
                    item->getContentSize().height * item->getScaleY());
    // Subtracting the item's own anchor offset gives its lower-left corner; the requested anchor
    // is then added from there.
    const Vec2 itemPoint =
        item->getPosition() -
        Vec2(size.width * item->getAnchorPoint().x, size.height * item->getAnchorPoint().y) +
        Vec2(size.width * anchor.x, size.height * anchor.y);
    const Size view = getContentSize();
    const Vec2 viewPoint(view.width * ratio.x, view.height * ratio.y);
    // An item whose corner is at y 300, 40 high with anchor 0.5, has its point at 320. For the
    // middle of a view 200 high the container goes to 100 - 320 = -220, before the clamp.
    Vec2 position = viewPoint - itemPoint;
    if (isVertical()) {
        // The axis across the list keeps its present position.
        position.x = getInnerContainerPosition().x;
    } else {
        position.y = getInnerContainerPosition().y;
    }
    return clampToRange(position);
}

void ListView::jumpToItem(size_t index, const Vec2& ratio, const Vec2& anchor) {
    // Needed before the range check, because containerPositionFor reads _items by index without
    // pruning.
    pruneDetached();
    if (index < _items.size()) {
        scrollToContainerPosition(containerPositionFor(index, ratio, anchor), 0, false);
    }
}

void ListView::scrollToItem(size_t index, const Vec2& ratio, const Vec2& anchor, float seconds) {
    pruneDetached();
    if (index < _items.size()) {
        scrollToContainerPosition(containerPositionFor(index, ratio, anchor), seconds, true);
    }
}

Widget* ListView::getCenterItemInCurrentView() const {
    const Size view = getContentSize();
    // Turns the view's centre into container coordinates: with a view 200 high and the container
    // at y -220, it is 320. A centre that falls in a gap between items matches nothing and gives
    // null.
    const Vec2 centre = Vec2(view.width / 2, view.height / 2) - getInnerContainerPosition();
    for (Widget* item : getItems()) {
        if (item->getBoundingBox().containsPoint(centre)) {
            return item;
        }
    }
    return nullptr;
}

void ListView::addChild(Node* child) {
    addChild(child, child ? child->getLocalZOrder() : 0);
}

void ListView::addChild(Node* child, int localZOrder) {
    if (auto* w = dynamic_cast<Widget*>(child)) {
        // insertCustomItem takes no z-order, so it is set on the widget beforehand.
        w->setLocalZOrder(localZOrder);
        insertCustomItem(w, indexForAddedChild());
    } else {
        // Other nodes go to the scroll view as plain children and are never placed in the line.
        ScrollView::addChild(child, localZOrder);
    }
}

void ListView::addChild(Node* child, int localZOrder, int tag) {
    if (child) {
        child->setTag(tag);
    }
    addChild(child, localZOrder);
}

void ListView::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) {
        child->setName(name);
    }
    addChild(child, localZOrder);
}

void ListView::removeChild(Node* child, bool cleanup) {
    // Asked before the removal, since a detached item is no longer found. A child that is not a
    // widget casts to null, which matches no item and gives -1.
    const bool wasItem = getIndex(dynamic_cast<Widget*>(child)) >= 0;
    ScrollView::removeChild(child, cleanup);
    if (wasItem) {
        layoutAfterChange();
    }
}

void ListView::removeAllChildrenWithCleanup(bool cleanup) {
    _items.clear();
    ScrollView::removeAllChildrenWithCleanup(cleanup);
    layoutAfterChange();
}

void ListView::describe(PropertyList& properties) const {
    ScrollView::describe(properties);
    properties.emplace_back("items", std::to_string(_items.size()));
    if (_itemsMargin != 0) {
        // The fraction is cut off, so a margin of 7.5 is shown as 7.
        properties.emplace_back("margin", std::to_string(static_cast<int>(_itemsMargin)));
    }
}

}  // namespace engine::ui
