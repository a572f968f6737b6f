#pragma once

#include <functional>

#include "engine/base/ref_ptr.h"
#include "engine/ui/table_view.h"
#include "engine/ui/widget.h"
#include "game/core/services/gd_label.h"
#include "game/legacy_clans/war_log_entry.h"

namespace Galdora {

// One row of the older war log: the result from the viewed clan's side, both clans with their
// flags and stars, and the information button; or the empty log's text.
class CustomWarLogCell : public engine::ui::TableViewCell {
  public:
    // Called with the information button, which carries the row's entry as its user object.
    using ViewSelector = std::function<void(engine::Ref* sender)>;

    static constexpr const char* kContainerFrame = "SP_Container.png";
    static constexpr const char* kStarsFrame = "CA_Score.png";
    static constexpr const char* kInfoFrame = "BUTTON_N4.png";

    static CustomWarLogCell* create();

    void setTarget(engine::Node* target) { _target = target; }
    void setViewSelector(ViewSelector selector) { _viewSelector = std::move(selector); }
    // Rebuilds the row for the entry at the row's size.
    void updateItem(WarLogEntry* entry, const engine::Size& size);
    // The information button's listener: the view selector on touch end.
    void detailsCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    WarLogEntry* getEntry() const { return _entry.get(); }

    const char* getTypeName() const override { return "CustomWarLogCell"; }

  private:
    CustomWarLogCell() = default;
    bool buildWar(engine::Node* container, const WarLogEntry& entry);

    engine::Node* _target = nullptr;  // the war log panel, which owns the table
    ViewSelector _viewSelector;
    engine::RefPtr<WarLogEntry> _entry;
};

}  // namespace Galdora
