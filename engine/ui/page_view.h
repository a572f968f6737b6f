#pragma once

#include <functional>

#include "engine/ui/list_view.h"

namespace engine::ui {

// Horizontal pages turned by a swipe or by code. A swipe longer than a fifth of the view
// width turns one page towards it; a shorter one springs back.
class PageView : public ListView {
  public:
    enum class EventType { TURNING };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static constexpr float kTurnTime = 0.3f;
    static constexpr float kSwipeRatio = 0.2f;

    static PageView* create();

    void addPage(Widget* page) { pushBackCustomItem(page); }
    void insertPage(Widget* page, size_t index) { insertCustomItem(page, index); }
    void removePage(Widget* page);
    void removePageAtIndex(size_t index) { removeItem(index); }
    void removeAllPages() { removeAllItems(); }
    size_t getPageCount() const { return getItems().size(); }

    long getCurrentPageIndex() const { return _currentPage; }
    // Shows the page at once.
    void setCurrentPageIndex(long index);
    // Turns to the page over `seconds`, then reports TURNING.
    void scrollToPage(long index, float seconds = kTurnTime);
    void addEventListener(EventCallback callback) { _pageCallback = std::move(callback); }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    const char* getTypeName() const override { return "PageView"; }
    void describe(PropertyList& properties) const override;

  protected:
    PageView() = default;
    bool init() override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

  private:
    void settle(const Vec2& endLocation);
    Vec2 pagePosition(long index) const;

    long _currentPage = 0;
    Vec2 _swipeStart;
    EventCallback _pageCallback;
};

}  // namespace engine::ui
