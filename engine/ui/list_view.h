#pragma once

#include <vector>

#include "engine/ui/scroll_view.h"

namespace engine::ui {

// A scroll view of widgets placed one after the other, top-down (vertical) or left to right
// (horizontal), with a margin between items. The layout is done at once whenever the items
// change, unless a LayoutBatch is open; requestDoLayout/doLayout redo it after items changed
// size.
class ListView : public ScrollView {
  public:
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };

    static ListView* create();

    // Holds the layout while many items go in or out: each change inside a batch costs the
    // same at any list length (n inserts are linear, not quadratic), and the list is laid out
    // once when the outermost batch of the list ends.
    class LayoutBatch {
      public:
        explicit LayoutBatch(ListView* list);
        ~LayoutBatch();
        LayoutBatch(const LayoutBatch&) = delete;
        LayoutBatch& operator=(const LayoutBatch&) = delete;

      private:
        RefPtr<ListView> _list;
    };

    void setDirection(Direction direction) override;
    void setGravity(Gravity gravity);
    Gravity getGravity() const { return _gravity; }
    void setItemsMargin(float margin);
    float getItemsMargin() const { return _itemsMargin; }

    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, size_t index);
    void removeItem(size_t index);
    void removeLastItem();
    void removeAllItems();
    Widget* getItem(size_t index) const;
    // Items still in the list (an item removed from its parent directly leaves the list).
    std::vector<Widget*> getItems() const;
    // The index of the item, or -1.
    long getIndex(const Widget* item) const;

    void doLayout() override;

    // Scrolls so that the item's anchor point (unit coordinates of the item) sits at the given
    // point of the view (unit coordinates of the view).
    void jumpToItem(size_t index, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint);
    void scrollToItem(size_t index, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint,
                      float seconds);
    // The item under the centre of the view, or null.
    Widget* getCenterItemInCurrentView() const;

    // Widgets added as children become items.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    const char* getTypeName() const override { return "ListView"; }
    void describe(PropertyList& properties) const override;

  protected:
    ListView() = default;
    bool init() override;
    // Where a widget added as a child goes in the item list (the end by default).
    virtual size_t indexForAddedChild() const { return getItems().size(); }

  private:
    bool isVertical() const { return getDirection() != Direction::HORIZONTAL; }
    Vec2 containerPositionFor(size_t index, const Vec2& ratio, const Vec2& anchor) const;

    void pruneDetached() const;
    // The layout after a change to the items, or later when a batch is open.
    void layoutAfterChange();

    mutable std::vector<RefPtr<Widget>> _items;
    Gravity _gravity = Gravity::CENTER_HORIZONTAL;
    float _itemsMargin = 0;
    int _openBatches = 0;
    bool _layoutHeld = false;
};

}  // namespace engine::ui
