/*
 * Makes a list view come to rest on whole pages: when a touch ends, its horizontal distance from
 * the start picks a neighbouring page or the current one. Touches on the view itself and those
 * reported by child widgets both record `_swipeStart` and finish in settle. The turning methods
 * change `_currentPage` before they scroll, so it names the page being moved to.
 */
#include "engine/ui/page_view.h"

#include <algorithm>
#include <string>

namespace engine::ui {

PageView* PageView::create() {
    return createRef(new PageView(), [](PageView* p) { return p->init(); });
}

bool PageView::init() {
    if (!ListView::init()) {
        return false;
    }
    setDirection(Direction::HORIZONTAL);
    setBounceEnabled(true);
    setScrollBarEnabled(false);
    return true;
}

void PageView::removePage(Widget* page) {
    long index = getIndex(page);
    if (index >= 0) {
        removeItem(static_cast<size_t>(index));
        // Keeps the index on an existing page: with 3 pages and index 2, removing one leaves index
        // 1. The inner max gives 0 when no page is left.
        _currentPage = std::min(_currentPage, std::max(0L, static_cast<long>(getPageCount()) - 1));
    }
}

Vec2 PageView::pagePosition(long index) const {
    Widget* page = getItem(static_cast<size_t>(index));
    // A page whose left edge is at 600 needs the container at -600. The index must be valid; both
    // callers check it.
    const float left = page->getBoundingBox().getMinX();
    return clampToRange({-left, getInnerContainerPosition().y});
}

void PageView::setCurrentPageIndex(long index) {
    if (index < 0 || index >= static_cast<long>(getPageCount())) {
        return;
    }
    _currentPage = index;
    scrollToContainerPosition(pagePosition(index), 0, false);
}

void PageView::scrollToPage(long index, float seconds) {
    if (index < 0 || index >= static_cast<long>(getPageCount())) {
        return;
    }
    _currentPage = index;
    scrollToContainerPosition(pagePosition(index), seconds, true);
    if (_pageCallback) {
        // TURNING goes out once the scroll has been set up, also when settle returns to the same
        // page. The reference and the copy let the callback release the view or replace the
        // listener.
        RefPtr<PageView> self(this);
        auto callback = _pageCallback;
        callback(this, EventType::TURNING);
    }
}

void PageView::settle(const Vec2& endLocation) {
    if (getPageCount() == 0) {
        return;
    }
    // In a view 300 wide the limit is about 60: moving -70 goes to the next page, -50 stays. At
    // the first and last page the target is held in range.
    const float moved = endLocation.x - _swipeStart.x;
    long target = _currentPage;
    if (moved < -getContentSize().width * kSwipeRatio) {
        target = std::min(_currentPage + 1, static_cast<long>(getPageCount()) - 1);
    } else if (moved > getContentSize().width * kSwipeRatio) {
        target = std::max(_currentPage - 1, 0L);
    }
    scrollToPage(target);
}

bool PageView::onTouchBegan(Touch* touch, Event* event) {
    if (!ListView::onTouchBegan(touch, event)) {
        return false;
    }
    _swipeStart = touch->getLocation();
    return true;
}

void PageView::onTouchEnded(Touch* touch, Event* event) {
    // The base runs first, so that settle's scroll replaces any spring-back the base starts on
    // release.
    ListView::onTouchEnded(touch, event);
    settle(touch->getLocation());
}

void PageView::onTouchCancelled(Touch* touch, Event* event) {
    ListView::onTouchCancelled(touch, event);
    settle(touch->getLocation());
}

void PageView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (type == TouchEventType::BEGAN) {
        _swipeStart = touch->getLocation();
    }
    ListView::interceptTouchEvent(type, sender, touch);
    if (type == TouchEventType::ENDED || type == TouchEventType::CANCELED) {
        settle(touch->getLocation());
    }
}

void PageView::describe(PropertyList& properties) const {
    ListView::describe(properties);
    properties.emplace_back("page", std::to_string(_currentPage));
}

}  // namespace engine::ui
