/*
 * Scrolls by moving one inner container inside a clipped view, either under the finger or by a
 * timed animation that update advances each frame. Both ways end in setInnerContainerPosition,
 * which reports the move and calls the onContainerMoved hook. Touches arrive through the view's
 * own handlers or from child widgets through interceptTouchEvent, and both feed beginDrag, dragTo
 * and endDrag. Starting a drag stops a running animation, and ending one past the range starts the
 * spring-back. The container is made in init, and most methods need it to exist.
 */
#include "engine/ui/scroll_view.h"

#include "engine/scene/describe_format.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine::ui {

namespace {
// Past an end, the content follows the finger at this rate.
constexpr float kOverscrollFollowRate = 0.5f;
constexpr float kBounceBackTime = 0.3f;

std::string vec(const Vec2& v) {
    return std::string("(")
        .append(formatNumber(v.x))
        .append(",")
        .append(formatNumber(v.y))
        .append(")");
}
}  // namespace

ScrollView* ScrollView::create() {
    return createRef(new ScrollView(), [](ScrollView* s) { return s->init(); });
}

bool ScrollView::init() {
    if (!Layout::init()) {
        return false;
    }
    _inner = Layout::create();
    // addChild is overridden to forward into `_inner`, so the container itself has to be attached
    // as a protected child.
    addProtectedChild(_inner, 1);
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

void ScrollView::onEnter() {
    Layout::onEnter();
    // Animated scrolls advance only in update, so they need this scheduling.
    scheduleUpdate();
}

void ScrollView::setContentSize(const Size& size) {
    Layout::setContentSize(size);
    // The guard covers a size set before init has made the container. Passing the container's own
    // size back through the clamp widens it when the view outgrows it; a smaller view leaves it as
    // it is.
    if (_inner) {
        setInnerContainerSize(_inner->getContentSize());
    }
}

// Resizes the container, at least to the view's size, and holds its top edge still, since y grows
// upwards and new content should extend downwards. In a view 100 high, a container 300 high at y
// -200 has its top at 100; growing to 400 moves it to -300, so the same top stays in view.
void ScrollView::setInnerContainerSize(const Size& size) {
    const Size view = getContentSize();
    const Size clamped(std::max(size.width, view.width), std::max(size.height, view.height));
    const Size old = _inner->getContentSize();
    // The top-left of the content stays where it was.
    const float oldTop = _inner->getPositionY() + old.height;
    _inner->setContentSize(clamped);
    Vec2 position(_inner->getPositionX(), oldTop - clamped.height);
    // A container without height has no top edge worth keeping, so the first real size starts with
    // the top in view.
    if (old.height == 0) {
        position.y = view.height - clamped.height;
    }
    setInnerContainerPosition(clampToRange(position));
}

const Size& ScrollView::getInnerContainerSize() const {
    return _inner->getContentSize();
}

const Vec2& ScrollView::getInnerContainerPosition() const {
    return _inner->getPosition();
}

Vec2 ScrollView::getMinContainerPosition() const {
    const Size view = getContentSize();
    const Size inner = _inner->getContentSize();
    // A view of 300 x 200 over content of 300 x 500 gives (0, -300). Capping at 0 also keeps the
    // lower bound from exceeding the upper one, which std::clamp requires.
    return {std::min(0.0f, view.width - inner.width), std::min(0.0f, view.height - inner.height)};
}

Vec2 ScrollView::clampToRange(const Vec2& position) const {
    const Vec2 min = getMinContainerPosition();
    return {std::clamp(position.x, min.x, 0.0f), std::clamp(position.y, min.y, 0.0f)};
}

// Does not clamp, because a drag with bounce needs positions outside the range; callers clamp
// where they want it. An unchanged position returns early, without an event or a hook call.
void ScrollView::setInnerContainerPosition(const Vec2& position) {
    if (position == _inner->getPosition()) {
        return;
    }
    _inner->setPosition(position);
    emit(EventType::CONTAINER_MOVED);
    onContainerMoved();
}

void ScrollView::emit(EventType type) {
    if (_eventCallback) {
        // Keeps the view alive until the callback returns, and the copy allows the callback to
        // install another listener while it runs.
        RefPtr<ScrollView> self(this);
        auto callback = _eventCallback;
        callback(this, type);
    }
}

// The jumps are scrolls over 0 seconds, which scrollToContainerPosition carries out at once,
// without AUTOSCROLL_ENDED.
void ScrollView::jumpToTop() {
    scrollToTop(0, false);
}
void ScrollView::jumpToBottom() {
    scrollToBottom(0, false);
}
void ScrollView::jumpToLeft() {
    scrollToLeft(0, false);
}
void ScrollView::jumpToRight() {
    scrollToRight(0, false);
}
void ScrollView::jumpToPercentVertical(float percent) {
    scrollToPercentVertical(percent, 0, false);
}
void ScrollView::jumpToPercentHorizontal(float percent) {
    scrollToPercentHorizontal(percent, 0, false);
}

void ScrollView::scrollToTop(float seconds, bool attenuated) {
    scrollToPercentVertical(0, seconds, attenuated);
}

void ScrollView::scrollToBottom(float seconds, bool attenuated) {
    scrollToPercentVertical(100, seconds, attenuated);
}

void ScrollView::scrollToLeft(float seconds, bool attenuated) {
    scrollToPercentHorizontal(0, seconds, attenuated);
}

void ScrollView::scrollToRight(float seconds, bool attenuated) {
    scrollToPercentHorizontal(100, seconds, attenuated);
}

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
    const float p = std::clamp(percent, 0.0f, 100.0f) / 100;
    // The top is the most negative y, so the percentage is inverted: with a minimum of -300, 25
    // percent gives -225. The x position is kept as it is at the time of the call.
    const float y = getMinContainerPosition().y * (1 - p);
    scrollToContainerPosition({_inner->getPositionX(), y}, seconds, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float seconds, bool attenuated) {
    const float p = std::clamp(percent, 0.0f, 100.0f) / 100;
    const float x = getMinContainerPosition().x * p;
    scrollToContainerPosition({x, _inner->getPositionY()}, seconds, attenuated);
}

float ScrollView::getScrolledPercentVertical() const {
    const float min = getMinContainerPosition().y;
    // Inverse of scrollToPercentVertical: -225 of -300 gives 25. Content that fits has a range of
    // 0 and reports 0 instead of dividing by it. While dragged past an end the result leaves 0 to
    // 100; y 30 gives 110.
    return min == 0 ? 0 : (1 - _inner->getPositionY() / min) * 100;
}

float ScrollView::getScrolledPercentHorizontal() const {
    const float min = getMinContainerPosition().x;
    return min == 0 ? 0 : _inner->getPositionX() / min * 100;
}

void ScrollView::scrollToContainerPosition(const Vec2& position, float seconds, bool attenuated) {
    if (seconds <= 0) {
        // Cleared before the move, so a scroll started by a listener during the move is not
        // cancelled here.
        _autoScrolling = false;
        setInnerContainerPosition(position);
        return;
    }
    // A new scroll replaces a running one from wherever the container is now, and the old one
    // sends no AUTOSCROLL_ENDED. The duration is above 0 here, which the division in update
    // depends on.
    _autoScrolling = true;
    _autoAttenuated = attenuated;
    _autoElapsed = 0;
    _autoDuration = seconds;
    _autoStart = _inner->getPosition();
    _autoTarget = position;
}

void ScrollView::stopAutoScroll() {
    _autoScrolling = false;
}

void ScrollView::update(float dt) {
    Layout::update(dt);
    if (!_autoScrolling) {
        return;
    }
    _autoElapsed += dt;
    float t = std::min(1.0f, _autoElapsed / _autoDuration);
    if (_autoAttenuated) {
        // Fast at first, then slowing: halfway through the time, 1 - 0.5 cubed is 0.875 of the
        // distance.
        t = 1 - std::pow(1 - t, 3.0f);  // cubic ease-out
    }
    // The last step uses the target itself, so the end position carries no interpolation rounding.
    setInnerContainerPosition(t >= 1 ? _autoTarget : Vec2::lerp(_autoStart, _autoTarget, t));
    // The fields are read again after the move: if a listener has just started another scroll, its
    // elapsed time is 0 and it goes on. The flag is cleared before the event so that a listener
    // can start the next scroll from it.
    if (_autoElapsed >= _autoDuration) {
        _autoScrolling = false;
        emit(EventType::AUTOSCROLL_ENDED);
    }
}

Vec2 ScrollView::constrainToDirection(const Vec2& delta) const {
    switch (_direction) {
        case Direction::NONE:
            return Vec2::ZERO;
        case Direction::VERTICAL:
            return {0, delta.y};
        case Direction::HORIZONTAL:
            return {delta.x, 0};
        case Direction::BOTH:
            return delta;
    }
    return delta;
}

// `_tracking` lasts from touch start to end, while `_dragging` begins with the first dragTo; a tap
// therefore sends no scrolling events. A running animation stops under the finger without
// AUTOSCROLL_ENDED.
void ScrollView::beginDrag(const Vec2& location) {
    _tracking = true;
    _dragging = false;
    _touchStart = location;
    _lastTouch = location;
    _autoScrolling = false;
}

void ScrollView::dragTo(const Vec2& location) {
    if (!_dragging) {
        _dragging = true;
        emit(EventType::SCROLLING_BEGAN);
    }
    Vec2 delta = constrainToDirection(location - _lastTouch);
    _lastTouch = location;
    const Vec2 current = _inner->getPosition();
    Vec2 next = current + delta;
    const Vec2 clamped = clampToRange(next);
    // Without bounce the position stops at the range. With it, the part beyond is halved: from y
    // -10, a move of 30 gives 20, which becomes 10.
    if (!_bounce) {
        next = clamped;
    } else if (next != clamped) {
        // Past an end the content lags behind the finger.
        next = clamped + (next - clamped) * kOverscrollFollowRate;
    }
    const Vec2 min = getMinContainerPosition();
    // Taken before the move, so the end events below fire on reaching an end and not on each
    // further move there. Content that fits is at both ends already and sends neither.
    const bool wasAtTop = current.y <= min.y;
    const bool wasAtBottom = current.y >= 0;
    setInnerContainerPosition(next);
    emit(EventType::SCROLLING);
    if (_direction != Direction::HORIZONTAL) {
        if (!wasAtTop && next.y <= min.y) {
            emit(EventType::SCROLL_TO_TOP);
        }
        if (!wasAtBottom && next.y >= 0) {
            emit(EventType::SCROLL_TO_BOTTOM);
        }
    }
}

void ScrollView::endDrag() {
    if (!_tracking) {
        return;
    }
    _tracking = false;
    if (!_dragging) {
        return;
    }
    _dragging = false;
    emit(EventType::SCROLLING_ENDED);
    // Read after SCROLLING_ENDED, so a listener that moved the container is taken into account. A
    // y below the range means the content was pulled down past its top, and an x above 0 that it
    // was pulled right past its left end.
    const Vec2 current = _inner->getPosition();
    const Vec2 clamped = clampToRange(current);
    if (clamped != current) {
        if (current.y < clamped.y) {
            emit(EventType::BOUNCE_TOP);
        } else if (current.y > clamped.y) {
            emit(EventType::BOUNCE_BOTTOM);
        }
        if (current.x > clamped.x) {
            emit(EventType::BOUNCE_LEFT);
        } else if (current.x < clamped.x) {
            emit(EventType::BOUNCE_RIGHT);
        }
        scrollToContainerPosition(clamped, kBounceBackTime, true);
    }
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    if (!Layout::onTouchBegan(touch, event)) {
        return false;
    }
    beginDrag(touch->getLocation());
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    if (_tracking) {
        // Touches on the view itself drag from the first move; the threshold applies only in
        // interceptTouchEvent.
        dragTo(touch->getLocation());
    }
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    Layout::onTouchEnded(touch, event);
    endDrag();
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    Layout::onTouchCancelled(touch, event);
    endDrag();
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    // A child that does not swallow shares the touch: the scroll view gets it through its own
    // listener and the child decides about its click itself.
    if (!isTouchEnabled() || !sender->isSwallowTouches()) {
        return;
    }
    const Vec2 location = touch->getLocation();
    switch (type) {
        case TouchEventType::BEGAN:
            beginDrag(location);
            break;
        case TouchEventType::MOVED:
            if (!_tracking) {
                break;
            }
            // Measured from the start of the touch, so slow movement adds up. `_lastTouch` stays
            // at the start until dragTo runs: with a threshold of 10, a move to 6 is ignored and
            // one to 12 scrolls by the full 12.
            if (!_dragging && location.distance(_touchStart) <= _dragThreshold) {
                break;
            }
            if (!_dragging) {
                // Sent once per drag, before dragTo sets `_dragging`.
                sender->cancelCurrentTouch();
            }
            dragTo(location);
            break;
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            endDrag();
            break;
    }
}

// Adding, removing and looking up children all go to the container, so callers can treat them as
// the view's own, and removing all of them leaves the container in place.
void ScrollView::addChild(Node* child) {
    _inner->addChild(child);
}
void ScrollView::addChild(Node* child, int z) {
    _inner->addChild(child, z);
}
void ScrollView::addChild(Node* child, int z, int tag) {
    _inner->addChild(child, z, tag);
}
void ScrollView::addChild(Node* child, int z, const std::string& name) {
    _inner->addChild(child, z, name);
}
void ScrollView::removeChild(Node* child, bool cleanup) {
    _inner->removeChild(child, cleanup);
}
void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    _inner->removeAllChildrenWithCleanup(cleanup);
}
Node* ScrollView::getChildByTag(int tag) const {
    return _inner->getChildByTag(tag);
}
Node* ScrollView::getChildByName(std::string_view name) const {
    return _inner->getChildByName(name);
}

void ScrollView::describe(PropertyList& properties) const {
    Layout::describe(properties);
    // Indexed by the enum's value, so the names must stay in the order of Direction.
    static constexpr const char* kDirections[] = {"none", "vertical", "horizontal", "both"};
    properties.emplace_back("direction", kDirections[static_cast<int>(_direction)]);
    properties.emplace_back("inner",
                            vec({_inner->getContentSize().width, _inner->getContentSize().height}));
    properties.emplace_back("offset", vec(_inner->getPosition()));
    if (_bounce) {
        properties.emplace_back("bounce", "true");
    }
}

}  // namespace engine::ui
