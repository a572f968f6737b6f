/*
 * Turns raw touches into pressed looks, touch callbacks and clicks for a UI node. A touch that
 * begins inside an enabled, visible widget highlights it; moves update the highlight, and the
 * highlight left at the end decides between a click and a cancel. Each step is also offered to the
 * widget ancestors, one of which can take the touch over through cancelCurrentTouch.
 */
#include "engine/ui/widget.h"

#include "engine/events/event_dispatcher.h"

namespace engine::ui {

LinearLayoutParameter* LinearLayoutParameter::create() {
    return createRef(new LinearLayoutParameter(), [](auto*) { return true; });
}

Widget* Widget::create() {
    return createRef(new Widget(), [](Widget* w) { return w->init(); });
}

Widget::~Widget() {
    if (_touchListener) {
        // These functions capture a bare `this`, so they are emptied in case something else still
        // holds the listener.
        _touchListener->onTouchBegan = nullptr;
        _touchListener->onTouchMoved = nullptr;
        _touchListener->onTouchEnded = nullptr;
        _touchListener->onTouchCancelled = nullptr;
    }
}

bool Widget::init() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void Widget::setTouchEnabled(bool enabled) {
    // Without this check, enabling twice would register a second listener and lose track of the
    // first.
    if (enabled == isTouchEnabled()) {
        return;
    }
    if (!enabled) {
        getEventDispatcher()->removeEventListener(_touchListener.get());
        _touchListener.reset();
        return;
    }
    _touchListener = EventListenerTouchOneByOne::create();
    _touchListener->setSwallowTouches(_swallowTouches);
    // The listener lives with this widget (removed at its clean-up), so `this` stays valid.
    _touchListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    _touchListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    _touchListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    _touchListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener.get(), this);
}

void Widget::setSwallowTouches(bool swallow) {
    _swallowTouches = swallow;
    if (_touchListener) {
        _touchListener->setSwallowTouches(swallow);
    }
}

void Widget::setEnabled(bool enabled) {
    _enabled = enabled;
    if (!enabled) {
        // A widget disabled in mid-press would otherwise keep its pressed look and zoom.
        setHighlighted(false);
    }
    onStateChanged();
}

void Widget::setBright(bool bright) {
    _bright = bright;
    onStateChanged();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == _highlighted) {
        return;
    }
    _highlighted = highlighted;
    if (_pressedActionEnabled) {
        // The scale is saved once per press and put back as saved, so repeated presses add no
        // rounding drift. With a scale of 2 and _zoomScale of 0.1, the press shows 2.2 and the
        // release restores 2.
        if (highlighted && !_zoomed) {
            _scaleBeforeZoomX = getScaleX();
            _scaleBeforeZoomY = getScaleY();
            Node::setScale(_scaleBeforeZoomX * (1 + _zoomScale),
                           _scaleBeforeZoomY * (1 + _zoomScale));
            _zoomed = true;
        } else if (!highlighted && _zoomed) {
            Node::setScale(_scaleBeforeZoomX, _scaleBeforeZoomY);
            _zoomed = false;
        }
    }
    onPressStateChanged();
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    // The test is made in the widget's own space, where its box starts at (0, 0) whatever its
    // anchor, scale or rotation.
    Vec2 p = convertToNodeSpace(worldPoint);
    return Rect(0, 0, getContentSize().width, getContentSize().height).containsPoint(p);
}

Widget* Widget::getWidgetParent() const {
    // Looks at the direct parent only; a plain node in between gives null, whereas
    // propagateTouchEvent searches further up.
    return dynamic_cast<Widget*>(getParent());
}

// Every clipping ancestor has to contain the point, so a child scrolled out of its container's
// window cannot be pressed there. Ancestors that are not widgets are passed over.
bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    for (Node* p = getParent(); p; p = p->getParent()) {
        auto* w = dynamic_cast<Widget*>(p);
        if (w && w->isClippingEnabled() && !w->hitTest(worldPoint)) {
            return false;
        }
    }
    return true;
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    // A takeover lasts for one touch, so the flag is cleared before anything can decline the new
    // one.
    _touchTakenOver = false;
    _touchBeganPosition = touch->getLocation();
    if (!isVisibleOnScreen() || !_enabled || !hitTest(_touchBeganPosition) ||
        !isClippingParentContainsPoint(_touchBeganPosition)) {
        return false;
    }
    setHighlighted(true);
    propagateTouchEvent(TouchEventType::BEGAN, this, touch);
    RefPtr<Widget> self(this);  // the callback may remove this widget
    if (_touchCallback) {
        auto callback = _touchCallback;
        callback(this, TouchEventType::BEGAN);
    }
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    _touchMovePosition = touch->getLocation();
    // Leaving the widget drops the highlight and coming back restores it, so such a touch can
    // still end as a click unless it was taken over.
    setHighlighted(!_touchTakenOver && hitTest(_touchMovePosition));
    propagateTouchEvent(TouchEventType::MOVED, this, touch);
    // An ancestor may have taken the touch over during the propagation just above.
    if (_touchTakenOver) {
        setHighlighted(false);
    }
    if (_touchCallback) {
        RefPtr<Widget> self(this);
        auto callback = _touchCallback;
        callback(this, TouchEventType::MOVED);
    }
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    _touchEndPosition = touch->getLocation();
    RefPtr<Widget> self(this);
    propagateTouchEvent(TouchEventType::ENDED, this, touch);
    // Read after the propagation, which may take the touch over, and before the highlight is
    // cleared, since that would turn every click into a cancel. The highlight reflects the last
    // move; the end position is not tested again.
    const bool click = !_touchTakenOver && _highlighted && _enabled;
    setHighlighted(false);
    if (click) {
        releaseUpEvent();
    } else {
        cancelUpEvent();
    }
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    RefPtr<Widget> self(this);
    propagateTouchEvent(TouchEventType::CANCELED, this, touch);
    setHighlighted(false);
    cancelUpEvent();
}

void Widget::cancelCurrentTouch() {
    // From here on moves cannot highlight the widget, and the touch ends in CANCELED instead of a
    // click.
    _touchTakenOver = true;
    setHighlighted(false);
}

// The touch callback hears ENDED before the click callback runs. Either may drop the last outside
// reference, so the caller must hold one, as onTouchEnded does.
void Widget::releaseUpEvent() {
    if (_touchCallback) {
        auto callback = _touchCallback;
        callback(this, TouchEventType::ENDED);
    }
    if (_clickCallback) {
        auto callback = _clickCallback;
        callback(this);
    }
}

void Widget::cancelUpEvent() {
    if (_touchCallback) {
        auto callback = _touchCallback;
        callback(this, TouchEventType::CANCELED);
    }
}

void Widget::propagateTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    for (Node* p = getParent(); p; p = p->getParent()) {
        if (auto* w = dynamic_cast<Widget*>(p)) {
            // Only the nearest widget ancestor is told. The base interceptTouchEvent passes the
            // event on with the same sender, so it climbs until an override stops it.
            w->interceptTouchEvent(type, sender, touch);
            return;
        }
    }
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    propagateTouchEvent(type, sender, touch);
}

void Widget::onExit() {
    // Leaving the scene during a press would otherwise keep the widget zoomed when it is shown
    // again.
    setHighlighted(false);
    Node::onExit();
}

void Widget::describe(PropertyList& properties) const {
    if (!_enabled) {
        properties.emplace_back("enabled", "false");
    }
    if (!_bright) {
        properties.emplace_back("bright", "false");
    }
    if (_highlighted) {
        properties.emplace_back("highlighted", "true");
    }
    if (isTouchEnabled()) {
        properties.emplace_back("touch", _swallowTouches ? "swallow" : "pass");
    }
}

}  // namespace engine::ui
