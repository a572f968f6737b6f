#pragma once

#include "engine/ui/bars.h"
#include "engine/ui/table_view.h"

namespace Galdora {

// A slider beside a vertical table: each follows the other over the table's scroll range (the
// rows' height beyond the table's). The slider's percent runs from 0 to maxPercent.
struct TableSlider {
    // Scrolls the table to the slider's place; nothing while the rows fit the table.
    static void scrollTable(engine::ui::TableView* table, const engine::ui::Slider* slider,
                            float scrollRange, int maxPercent);
    // Moves the slider to the table's place; full while the rows fit the table.
    static void followTable(const engine::ui::TableView* table, engine::ui::Slider* slider,
                            float scrollRange, int maxPercent);
};

}  // namespace Galdora
