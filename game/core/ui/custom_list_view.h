#pragma once

#include "engine/ui/list_view.h"

namespace Galdora {

// A list view that by default adds new items at the top (the chat lists) and gives item i the
// z-order i at each layout.
class CustomListView : public engine::ui::ListView {
  public:
    static CustomListView* create();

    void setIsAddTop(bool addTop) { _addTop = addTop; }
    bool isAddTop() const { return _addTop; }

    void pushBackCustomItem2(engine::ui::Widget* widget);
    void remedyLayoutParameter(engine::ui::Widget* widget);
    void doLayout() override;
    void updateCustomInnerContainerSize();
    // Never smaller than the view in either direction.
    void setCustomInnerContainerSize(const engine::Size& size) { setInnerContainerSize(size); }

    const char* getTypeName() const override { return "CustomListView"; }

  protected:
    // Widgets added as children go in front when adding at the top, else at the end.
    size_t indexForAddedChild() const override { return _addTop ? 0 : getItems().size(); }

  private:
    CustomListView() = default;
    bool _addTop = true;
};

}  // namespace Galdora
