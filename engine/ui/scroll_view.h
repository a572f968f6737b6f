#pragma once

#include <functional>

#include "engine/ui/layout.h"

namespace engine::ui {

// A view onto a larger inner container that the finger or the code moves.
//
// Geometry: the inner container is never smaller than the view; its position is the scroll
// position. Vertically it runs from (view height − inner height), the top of the content in
// view, to 0, the bottom in view; horizontally from 0 (left) to (view width − inner width).
// Children added to the scroll view go into the inner container.
//
// A touch that begins on a child widget that swallows it is watched: once the finger has moved
// more than the drag threshold the scroll view takes it over, the child gets a cancel instead of
// a click, and the content follows the finger. A child that does not swallow shares the touch. With
// bounce on, the content may be dragged past its ends and springs back on release; with bounce off
// it stops at the ends.
class ScrollView : public Layout {
  public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    enum class EventType {
        SCROLL_TO_TOP,
        SCROLL_TO_BOTTOM,
        SCROLL_TO_LEFT,
        SCROLL_TO_RIGHT,
        SCROLLING,
        BOUNCE_TOP,
        BOUNCE_BOTTOM,
        BOUNCE_LEFT,
        BOUNCE_RIGHT,
        CONTAINER_MOVED,
        SCROLLING_BEGAN,
        SCROLLING_ENDED,
        AUTOSCROLL_ENDED,
    };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static constexpr float kDefaultDragThreshold = 10;
    // Animated scrolls without a given time take this long.
    static constexpr float kDefaultScrollTime = 0.15f;

    static ScrollView* create();

    virtual void setDirection(Direction direction) { _direction = direction; }
    Direction getDirection() const { return _direction; }
    void setBounceEnabled(bool enabled) { _bounce = enabled; }
    bool isBounceEnabled() const { return _bounce; }
    void setDragThreshold(float points) { _dragThreshold = points; }
    float getDragThreshold() const { return _dragThreshold; }

    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    Layout* getInnerContainer() const { return _inner; }
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;
    // Smallest and largest inner container positions.
    Vec2 getMinContainerPosition() const;
    Vec2 getMaxContainerPosition() const { return Vec2::ZERO; }

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    // 0 is the top (left), 100 the bottom (right).
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void scrollToTop(float seconds, bool attenuated);
    void scrollToBottom(float seconds, bool attenuated);
    void scrollToLeft(float seconds, bool attenuated);
    void scrollToRight(float seconds, bool attenuated);
    void scrollToPercentVertical(float percent, float seconds, bool attenuated);
    void scrollToPercentHorizontal(float percent, float seconds, bool attenuated);
    // Moves the inner container to `position` over `seconds` (0: at once).
    void scrollToContainerPosition(const Vec2& position, float seconds, bool attenuated);
    bool isAutoScrolling() const { return _autoScrolling; }
    void stopAutoScroll();
    float getScrolledPercentVertical() const;
    float getScrolledPercentHorizontal() const;

    void addEventListener(EventCallback callback) { _eventCallback = std::move(callback); }

    // Kept for the look only.
    void setScrollBarEnabled(bool enabled) { _scrollBar = enabled; }
    bool isScrollBarEnabled() const { return _scrollBar; }
    void setScrollBarWidth(float width) { _scrollBarWidth = width; }
    void setScrollBarColor(const Color3B& color) { _scrollBarColor = color; }
    void setScrollBarOpacity(uint8_t opacity) { _scrollBarOpacity = opacity; }
    void setScrollBarPositionFromCorner(const Vec2& offset) { _scrollBarCorner = offset; }

    void setContentSize(const Size& size) override;
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    Node* getChildByTag(int tag) const override;
    Node* getChildByName(std::string_view name) const override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void update(float dt) override;

    const char* getTypeName() const override { return "ScrollView"; }
    void describe(PropertyList& properties) const override;

  protected:
    ScrollView() = default;
    bool init() override;
    void onEnter() override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;
    // Called after every move of the inner container.
    virtual void onContainerMoved() {}
    void emit(EventType type);
    Vec2 clampToRange(const Vec2& position) const;

  private:
    void beginDrag(const Vec2& location);
    void dragTo(const Vec2& location);
    void endDrag();
    Vec2 constrainToDirection(const Vec2& delta) const;

    Layout* _inner = nullptr;
    Direction _direction = Direction::VERTICAL;
    bool _bounce = false;
    float _dragThreshold = kDefaultDragThreshold;
    EventCallback _eventCallback;

    bool _tracking = false;
    bool _dragging = false;
    Vec2 _touchStart;
    Vec2 _lastTouch;

    bool _autoScrolling = false;
    bool _autoAttenuated = false;
    float _autoElapsed = 0;
    float _autoDuration = 0;
    Vec2 _autoStart;
    Vec2 _autoTarget;

    bool _scrollBar = true;
    float _scrollBarWidth = 4;
    Color3B _scrollBarColor = Color3B::WHITE;
    uint8_t _scrollBarOpacity = 100;
    Vec2 _scrollBarCorner;
};

}  // namespace engine::ui
