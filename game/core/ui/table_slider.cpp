/*
 * Converts between a slider's percent and a table's vertical offset, which runs from -scrollRange
 * at percent 0 to 0 at maxPercent.
 */
#include "game/core/ui/table_slider.h"

namespace Galdora {

void TableSlider::scrollTable(engine::ui::TableView* table, const engine::ui::Slider* slider,
                              float scrollRange, int maxPercent) {
    if (!table || !slider || scrollRange <= 0) {
        return;
    }
    const float share = static_cast<float>(slider->getPercent()) / static_cast<float>(maxPercent);
    const engine::Vec2 offset = table->getContentOffset();
    // With a range of 300 and 25 of 100 percent, the offset is -300 * 0.75 = -225. The horizontal
    // offset stays.
    table->setContentOffset(engine::Vec2(offset.x, -scrollRange * (1 - share)));
}

void TableSlider::followTable(const engine::ui::TableView* table, engine::ui::Slider* slider,
                              float scrollRange, int maxPercent) {
    if (!table || !slider) {
        return;
    }
    if (scrollRange <= 0) {
        slider->setPercent(maxPercent);
        return;
    }
    // The inverse of scrollTable: -225 / 300 + 1 = 0.25, so 25 of 100. The cast drops any
    // fraction.
    const float share = table->getContentOffset().y / scrollRange + 1;
    slider->setPercent(static_cast<int>(share * static_cast<float>(maxPercent)));
}

}  // namespace Galdora
