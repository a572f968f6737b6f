#pragma once

#include <functional>

#include "engine/base/ref_ptr.h"
#include "engine/events/event_listener.h"
#include "engine/scene/node.h"
#include "engine/ui/layout_parameter.h"

namespace engine::ui {

// Base of the UI widgets: touch handling with began / moved / ended / cancelled callbacks, a
// click on an end inside the widget, and the enabled, bright and highlighted states.
//
// A touch-enabled widget claims a touch that begins inside it (and inside every clipping
// ancestor) while it is visible and enabled. Ending inside is a click; ending outside, or
// being taken over by a scrolling parent, is a cancel. Bright only changes the look: a dim
// widget still takes touches.
class Widget : public Node {
  public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    static Widget* create();

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchListener != nullptr; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return _swallowTouches; }
    void addTouchEventListener(TouchCallback callback) { _touchCallback = std::move(callback); }
    void addClickEventListener(ClickCallback callback) { _clickCallback = std::move(callback); }

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    virtual void setBright(bool bright);
    bool isBright() const { return _bright; }
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return _highlighted; }

    // Zoom on press: the widget scales by (1 + zoom scale) while pressed.
    void setPressedActionEnabled(bool enabled) { _pressedActionEnabled = enabled; }
    bool isPressedActionEnabled() const { return _pressedActionEnabled; }
    void setZoomScale(float scale) { _zoomScale = scale; }
    float getZoomScale() const { return _zoomScale; }

    void setLayoutParameter(LinearLayoutParameter* parameter) { _layoutParameter = parameter; }
    LinearLayoutParameter* getLayoutParameter() const { return _layoutParameter.get(); }

    // Whether a world point lies inside the widget's content rectangle.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // Whether every clipping ancestor contains the world point.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;
    // Whether a clipping widget cuts its children to its rectangle.
    virtual bool isClippingEnabled() const { return false; }

    const Vec2& getTouchBeganPosition() const { return _touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return _touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return _touchEndPosition; }

    // Touch handlers (overridable: a table button turns a long move into a cancel).
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // A scrolling parent calls this when it takes the current touch over: the touch will end
    // as a cancel, not a click.
    void cancelCurrentTouch();

    const char* getTypeName() const override { return "Widget"; }
    void describe(PropertyList& properties) const override;

  protected:
    Widget() = default;
    ~Widget() override;
    bool init() override;
    void onExit() override;

    // Hands the touch to the nearest widget ancestor, which may take it over (scroll views).
    void propagateTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    // The look for the current state; overridden by widgets with pictures.
    virtual void onPressStateChanged() {}
    virtual void onStateChanged() {}
    void releaseUpEvent();
    void cancelUpEvent();
    Widget* getWidgetParent() const;

  private:
    RefPtr<EventListenerTouchOneByOne> _touchListener;
    bool _swallowTouches = true;
    bool _enabled = true;
    bool _bright = true;
    bool _highlighted = false;
    bool _touchTakenOver = false;
    bool _pressedActionEnabled = false;
    float _zoomScale = 0.1f;
    bool _zoomed = false;
    float _scaleBeforeZoomX = 1;
    float _scaleBeforeZoomY = 1;
    TouchCallback _touchCallback;
    ClickCallback _clickCallback;
    RefPtr<LinearLayoutParameter> _layoutParameter;
    Vec2 _touchBeganPosition;
    Vec2 _touchMovePosition;
    Vec2 _touchEndPosition;
};

}  // namespace engine::ui
